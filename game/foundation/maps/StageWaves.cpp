/*
 * Keeps an owned list of wave records and, on each poll, walks it in order to find the first wave
 * that is due. The caller supplies the play time and the base health, so the only outside effects
 * are the vibration and event of a warning. Firing is recorded in the wave itself, which is what
 * limits and spaces its repeats.
 */
#include "game/foundation/maps/StageWaves.h"

#include "engine/sound/VtAudioPlayerManager.h"
#include "game/foundation/events/EventQueue.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/StageWaveRecord.h"

#include <algorithm>

#include <cstdint>

namespace {

enum TriggerKind { kTimed = 0, kWarning = 1, kBaseHealth = 2 };

constexpr int32_t kBattleEventWarning = 2; // the battle shows its warning

bool RepeatAllows(const StageWaveRecord& wave)
{
    return wave.repeatLimit == 0 || wave.fireCount < wave.repeatLimit;
}

} // namespace

StageWaves::StageWaves() = default;

// Defined here because the header only declares StageWaveRecord, and destroying the list needs the
// full type.
StageWaves::~StageWaves() = default;

void StageWaves::Add(const StageWaveRecord& wave)
{
    // Each copy has its own allocation, so pointers handed out by PollTrigger and Get survive
    // growth of the list.
    m_waves.push_back(std::make_unique<StageWaveRecord>(wave));
}

bool StageWaves::FireWarning(const StageWaveRecord& wave, double playTime, int enemyBaseHealth)
{
    // With a start time of 0 the warning depends on health alone, and an unknown health of -1
    // never sets it off.
    if (wave.startTime == 0)
        return enemyBaseHealth >= 0 && enemyBaseHealth < wave.healthPercent;
    return playTime > wave.startTime && playTime > wave.lastFireTime + wave.interval;
}

StageWaveRecord* StageWaves::PollTrigger(double playTime, int enemyBaseHealth)
{
    // The index advances only past waves that stay; an erased warning leaves its successor at the
    // same index.
    for (size_t i = 0; i < m_waves.size();) {
        StageWaveRecord& wave = *m_waves[i];
        bool mayFire = false;
        if (wave.triggerKind == kTimed) {
            mayFire = wave.startTime < playTime && RepeatAllows(wave);
        } else if (wave.triggerKind == kBaseHealth) {
            mayFire = wave.healthPercent != 0 && enemyBaseHealth >= 0 && enemyBaseHealth < wave.healthPercent &&
                      RepeatAllows(wave);
        } else if (wave.triggerKind == kWarning && FireWarning(wave, playTime, enemyBaseHealth)) {
            if (UserDataManager::GetInstance()->GetOptions()->vibrationOn)
                VtAudioPlayerManager::GetInstance()->Vibrate();
            EventQueue::GetInstance()->Push(kBattleEventWarning, 0, 0, 0);
            m_waves.erase(m_waves.begin() + static_cast<long>(i));
            continue;
        }
        // The first fire skips the interval check, since lastFireTime is still 0.
        if (mayFire && (wave.lastFireTime == 0 || playTime > wave.lastFireTime + wave.interval)) {
            wave.lastFireTime = playTime;
            ++wave.fireCount;
            return &wave;
        }
        ++i;
    }
    return nullptr;
}

const StageWaveRecord* StageWaves::Get(int index) const
{
    return index >= 0 && index < GetCount() ? m_waves[static_cast<size_t>(index)].get() : nullptr;
}

// Destroys the matching record, so the caller's pointer is dead afterwards.
void StageWaves::Remove(const StageWaveRecord* wave)
{
    m_waves.erase(std::remove_if(m_waves.begin(), m_waves.end(),
                                 [wave](const std::unique_ptr<StageWaveRecord>& kept) { return kept.get() == wave; }),
                  m_waves.end());
}

void StageWaves::Clear()
{
    m_waves.clear();
}

int StageWaves::CountWarnings() const
{
    return static_cast<int>(
        std::count_if(m_waves.begin(), m_waves.end(), [](const auto& wave) { return wave->triggerKind == kWarning; }));
}

double StageWaves::GetFirstWarningTime(int mode) const
{
    if (mode != 0)
        return 0.0;
    for (const auto& wave : m_waves) {
        if (wave->triggerKind == kWarning)
            return wave->startTime;
    }
    return 0.0;
}

double StageWaves::GetLastTime() const
{
    double lastWarning = 0.0;
    double lastOther = 0.0;
    // Later entries overwrite earlier ones, so table order decides, not the largest time.
    for (const auto& wave : m_waves)
        (wave->triggerKind == kWarning ? lastWarning : lastOther) = wave->startTime;
    return lastWarning != 0.0 ? lastWarning : lastOther;
}

bool StageWaves::AreExhausted() const
{
    // True for an empty list.
    return std::all_of(m_waves.begin(), m_waves.end(),
                       [](const auto& wave) { return wave->fireCount == wave->repeatLimit; });
}
