/*
 * Reads preview stats for an army by building a real unit, copying its numbers out and dropping it
 * again. Measure does the building, and ReadUnit does the copying and can also be given a unit
 * that already exists. ReadUnit asks SpeedPips for the gauge, which scans the army records again
 * on each call. The interval stays a whole number of milliseconds until IntervalText formats it.
 */
#include "game/popups/levelup/ArmyStatPreview.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "game/battle/Scene.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/units/UnitCharacter.h"

#include <algorithm>

#include <cstdio>
#include <memory>

namespace {

constexpr int kMaximumPips = 10;
constexpr int kIntervalDigits = 3;

} // namespace

bool ArmyStatPreview::Measure(int spriteSet, int armyIndex, int level, int awakening, int (&stats)[kStatCount])
{
    Scene* scene = RXProjectSceneMain::GetInstance()->GetGameScene();
    if (!scene || armyIndex < kFirstArmy || armyIndex > kLastArmy ||
        !GameDataTable::GetInstance()->FindCharacter(armyIndex))
        return false;
    // The unit needs the scene's physics world, so this has to come before the constructor below.
    scene->CreateWorld(0.0f, 0.0f, VtDevice_GetScreenRect());
    SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->Get(spriteSet);
    const auto unit = std::make_unique<UnitCharacter>(scene, sprite, armyIndex, 0.0f, 0.0f, 0, level, awakening);
    ReadUnit(*unit, stats);
    return true;
}

void ArmyStatPreview::ReadUnit(const UnitCharacter& unit, int (&stats)[kStatCount])
{
    const CharacterProperty* record = unit.GetStats();
    stats[kMaxHp] = unit.GetMaxHp();
    stats[kDefence] = record ? record->defence : 0;
    stats[kMeanAttack] = record ? (record->nearAttackMin + record->nearAttackMax) / 2 : 0;
    stats[kAttackInterval] = record ? static_cast<int>(record->attackInterval * 1000.0f) : 0;
    stats[kSpeedPips] = SpeedPips(record ? record->moveSpeed : 0.0f);
}

int ArmyStatPreview::SpeedPips(float speed)
{
    const GameDataTable* table = GameDataTable::GetInstance();
    bool found = false;
    float slowest = 0.0f;
    float fastest = 0.0f;
    for (int id = kFirstArmy; id <= kLastArmy; ++id) {
        const CharacterProperty* record = table->FindCharacter(id);
        if (!record)
            continue;
        slowest = found ? std::min(slowest, record->moveSpeed) : record->moveSpeed;
        fastest = found ? std::max(fastest, record->moveSpeed) : record->moveSpeed;
        found = true;
    }
    if (!found || fastest <= slowest)
        return 1;
    // Dividing by twice the range puts the fastest record at half the gauge. With records from 1.0
    // to 3.0, a speed of 3.0 gives 2 / 4 * 10 = 5 pips, and 2.0 gives 2.5, cut to 2.
    const int pips = static_cast<int>((speed - slowest) / ((fastest - slowest) * 2.0f) * kMaximumPips);
    return std::clamp(pips, 1, kMaximumPips);
}

std::string ArmyStatPreview::IntervalText(int milliseconds)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", milliseconds / 1000.0);
    // The cut counts the decimal point and doesn't round: 1590 becomes "1.590000" and shows as
    // "1.5S".
    return std::string(text, kIntervalDigits) + "S";
}
