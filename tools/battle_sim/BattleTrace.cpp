/*
 * Turns a scene's units into text lines and keeps a running hash of them, so two runs can be
 * compared by one short string. Add feeds the hash and the stored lines together, and the hash
 * covers exactly the bytes Save writes.
 */
#include "tools/battle_sim/BattleTrace.h"

#include "game/battle/Scene.h"
#include "game/units/UnitBasic.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

constexpr uint64_t kFnvPrime = 1099511628211ull;

long long Thousandths(double pixels)
{
    // Whole numbers keep the text free of floating-point formatting: 12.3456 becomes 12346.
    return std::llround(pixels * 1000.0);
}

} // namespace

void BattleTrace::Sample(long long frame, const Scene& scene)
{
    ++m_samples;
    for (int layer = 0; layer < kLayers && layer < scene.GetLayerCount(); ++layer) {
        for (int i = 0; i < scene.GetObjectCount(layer); ++i) {
            const UnitBasic* unit = scene.GetObject(layer, i);
            const VtPoint at = unit->GetPosition();
            char line[160];
            std::snprintf(line, sizeof(line), "%lld %d %d %d %d %lld %lld %d", frame, layer, unit->GetSerial(),
                          unit->GetId(), unit->GetKind(), Thousandths(at.x), Thousandths(at.y),
                          static_cast<int>(unit->GetHp()));
            Add(line);
        }
    }
}

void BattleTrace::Add(const std::string& line)
{
    // Hashing the newline makes line boundaries count. The unsigned type keeps bytes above 127
    // from being sign-extended into the hash.
    for (unsigned char c : line + "\n") {
        m_hash ^= c;
        m_hash *= kFnvPrime;
    }
    m_lines.push_back(line);
}

std::string BattleTrace::Hash() const
{
    char text[17];
    std::snprintf(text, sizeof(text), "%016" PRIx64, m_hash);
    return text;
}

bool BattleTrace::Save(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : m_lines)
        out << line << '\n';
    // Flushing here brings out write errors still hidden by the buffer; a failed open also ends as
    // false.
    return static_cast<bool>(out.flush());
}
