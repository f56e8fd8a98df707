// The stage map's enemy waves, play-time stamps and enemy drops.
#include "engine/platform/system/VtRand.h"
#include "engine/sound/VtAudioPlayerManager.h"
#include "game/foundation/events/EventQueue.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/LevelUpRow.h"
#include "game/foundation/tables/StageWaveRecord.h"
#include "game/foundation/ui/TimeManager.h"

#include <algorithm>

#include <climits>
#include <cstdint>

namespace {

enum TriggerKind { kTimed = 0, kWarning = 1, kBaseHealth = 2 };

constexpr int32_t kBattleEventWarning = 2; // the battle shows its warning
// Indexes both the level-up table and the player's hero upgrades, so the two must agree on it.
constexpr int kLuckUpgrade = 4;
constexpr int kItemBonusSlot = 14;
constexpr int kBlueBonusSlot = 15;

// A limit of 0 means no limit; otherwise a limit of 3 allows the fires that find fireCount at 0, 1
// and 2.
bool RepeatAllows(const StageWaveRecord& wave)
{
    return wave.repeatLimit == 0 || wave.fireCount < wave.repeatLimit;
}

// 1 + the thousandths of that stat slot over the hero's equipped items.
float HeroItemFactor(const CharacterProperty* hero, int slot)
{
    float factor = 1.0f;
    if (!hero)
        return factor;
    // Shares add up rather than multiply: items with 50 and 120 in the slot give 1.17. Empty
    // equipment slots and values of zero or less change nothing.
    for (const ItemData* item : hero->equipment) {
        if (item && item->statSlots[slot] > 0)
            factor += item->statSlots[slot] / 1000.0f;
    }
    return factor;
}

// The limit must not be 0, because it is the divisor of the remainder.
int RandomBelow(int limit)
{
    return VtRand_Next() % limit;
}

} // namespace

// One reader serves every stage map, as it is static; until it is set, ReadUnit answers with a
// default state.
MapUnitReader StageMapData::s_unitReader = nullptr;

MapUnitState StageMapData::ReadUnit(const UnitBasic& unit)
{
    return s_unitReader ? s_unitReader(unit) : MapUnitState();
}

// Returns -1 without a base, a unit or a positive maximum. Callers test for health >= 0 first, so
// a missing base never passes for a badly damaged one.
int StageMapData::EnemyBaseHealthPercent() const
{
    if (!m_enemyBase || !m_enemyBase->unit)
        return -1;
    const MapUnitState unit = ReadUnit(*m_enemyBase->unit);
    if (unit.maxHp <= 0)
        return -1;
    // The product is taken in 64 bits because hit points above about 21 million times 100 would
    // overflow an int. The division truncates, so 999 of 1000 gives 99.
    return static_cast<int>(static_cast<int64_t>(unit.hp) * 100 / unit.maxHp);
}

// Prefers the live unit, at half its height above its position, and falls back to the middle of
// the map object's width at y + h. Without a base both outputs keep the caller's values, so the
// caller must set them beforehand.
void StageMapData::SetSpawnPoint(double* spawnX, double* spawnY) const
{
    if (!m_enemyBase)
        return;
    if (const UnitBasic* unit = m_enemyBase->unit) {
        const MapUnitState state = ReadUnit(*unit);
        *spawnX = state.position.x;
        *spawnY = state.position.y + state.height / 2;
        return;
    }
    *spawnX = m_enemyBase->x + m_enemyBase->w / 2.0;
    *spawnY = m_enemyBase->y + m_enemyBase->h;
}

// A start time of 0 selects the health trigger. Otherwise both time limits must have passed: with
// start 60, interval 90 and lastFireTime 0, the warning comes after 90, not 60.
bool StageMapData::FireWarning(const StageWaveRecord& wave, double playTime) const
{
    if (wave.startTime == 0) {
        const int health = EnemyBaseHealthPercent();
        return health >= 0 && health < wave.healthPercent;
    }
    return playTime > wave.startTime && playTime > wave.lastFireTime + wave.interval;
}

// Returns at most one wave per call, the first in list order that is ready; others that are due
// wait for later calls. The spawn point is refreshed even when nothing fires. The list keeps
// ownership of the returned wave, so the pointer dies when RemoveWave or ClearWaves drops it.
StageWaveRecord* StageMapData::PollWaveTrigger(double* spawnX, double* spawnY)
{
    SetSpawnPoint(spawnX, spawnY);
    const double playTime = TimeManager::GetInstance()->GetTotalTime() - m_startTime;
    for (size_t i = 0; i < m_waves.size();) {
        StageWaveRecord& wave = *m_waves[i];
        bool mayFire = false;
        if (wave.triggerKind == kTimed) {
            mayFire = wave.startTime < playTime && RepeatAllows(wave);
        } else if (wave.triggerKind == kBaseHealth) {
            const int health = EnemyBaseHealthPercent();
            // A threshold of 50 is met from 49 percent down, and a threshold of 0 switches the
            // trigger off.
            mayFire = wave.healthPercent != 0 && health >= 0 && health < wave.healthPercent && RepeatAllows(wave);
        } else if (wave.triggerKind == kWarning && FireWarning(wave, playTime)) {
            if (UserDataManager::GetInstance()->GetOptions()->vibrationOn)
                VtAudioPlayerManager::GetInstance()->Vibrate();
            // The event goes out whether or not vibration is switched on.
            EventQueue::GetInstance()->Push(kBattleEventWarning, 0, 0, 0);
            // Erasing moves the next wave into index i, so the loop continues without advancing;
            // otherwise that wave would be skipped in this poll.
            m_waves.erase(m_waves.begin() + static_cast<long>(i));
            continue;
        }
        // A lastFireTime of 0 stands for a wave that has not fired, so the interval only spaces
        // repeats. With start 10 and interval 5, a wave fired at 10.1 is ready again after 15.1.
        if (mayFire && (wave.lastFireTime == 0 || playTime > wave.lastFireTime + wave.interval)) {
            wave.lastFireTime = playTime;
            ++wave.fireCount;
            return &wave;
        }
        ++i;
    }
    return nullptr;
}

const StageWaveRecord* StageMapData::GetWave(int index) const
{
    return index >= 0 && index < GetWaveCount() ? m_waves[static_cast<size_t>(index)].get() : nullptr;
}

// Matches by address, not content, and destroys the record, so pointers to it must not be used
// afterwards. A pointer that is not in the list removes nothing.
void StageMapData::RemoveWave(const StageWaveRecord* wave)
{
    m_waves.erase(std::remove_if(m_waves.begin(), m_waves.end(),
                                 [wave](const std::unique_ptr<StageWaveRecord>& kept) { return kept.get() == wave; }),
                  m_waves.end());
}

void StageMapData::ClearWaves()
{
    m_waves.clear();
}

// Counts only warnings still to come, since PollWaveTrigger erases each one as it fires.
int StageMapData::CountWarningWaves() const
{
    return static_cast<int>(
        std::count_if(m_waves.begin(), m_waves.end(), [](const auto& wave) { return wave->triggerKind == kWarning; }));
}

// A result of 0 can mean another mode, no warning left, or a warning triggered by base health.
double StageMapData::GetFirstWarningTime(int mode) const
{
    if (mode != 0)
        return 0.0;
    for (const auto& wave : m_waves) {
        if (wave->triggerKind == kWarning)
            return wave->startTime;
    }
    return 0.0;
}

// Takes the last entry in list order, not the largest time, and any nonzero warning time goes
// before the others. Warnings at 60 and 180 with a timed wave at 240 give 180.
double StageMapData::GetLastWaveTime() const
{
    double lastWarning = 0.0;
    double lastOther = 0.0;
    for (const auto& wave : m_waves)
        (wave->triggerKind == kWarning ? lastWarning : lastOther) = wave->startTime;
    return lastWarning != 0.0 ? lastWarning : lastOther;
}

bool StageMapData::AreWavesExhausted() const
{
    // An empty list counts as exhausted.
    return std::all_of(m_waves.begin(), m_waves.end(),
                       [](const auto& wave) { return wave->fireCount == wave->repeatLimit; });
}

// Sets all stamps to the same moment, so the play time in PollWaveTrigger starts at 0 and the
// first UpdatePlayTime adds only the time since this call.
void StageMapData::ResetPlayTime()
{
    const double now = TimeManager::GetInstance()->GetTotalTime();
    m_startTime = m_playClock = m_lastUpdate = m_spareTime = now;
}

void StageMapData::UpdatePlayTime()
{
    const double now = TimeManager::GetInstance()->GetTotalTime();
    // The clock starts from the total time at the reset, not from 0, and grows by the time between
    // calls.
    m_playClock += now - m_lastUpdate;
    m_lastUpdate = now;
}

bool StageMapData::RollEnemyDrop(int enemyCharacter, int bonusCode, EnemyDrop* drop) const
{
    *drop = EnemyDrop{};
    // The code packs two percentages as decimal digits and turns them into per mille: 1234 gives
    // 12 percent, or 120, for blue and 34 percent, or 340, for items. Codes below 1 give no bonus.
    const int blueBonus = bonusCode >= 1 ? (bonusCode % 10000) / 100 * 10 : 0;
    const int itemBonus = bonusCode >= 1 ? bonusCode % 100 * 10 : 0;
    GameDataTable* tables = GameDataTable::GetInstance();
    const CharacterProperty* hero = tables->FindCharacter(kHeroCharacterId);
    const CharacterProperty* enemy = tables->FindCharacter(enemyCharacter);
    const int blueChance = enemy ? enemy->blueDropChance : 0;
    const int itemChance = enemy ? enemy->itemDropChance : 0;

    bool dropped = false;
    // The equipment factor scales bonus and base chance together: (120 + 200) * 1.5 makes rolls
    // below 480 succeed.
    if (static_cast<float>(RandomBelow(1000)) < (blueBonus + blueChance) * HeroItemFactor(hero, kBlueBonusSlot)) {
        // Table values may span more than an int; the amount is kept within one.
        const int64_t spread = static_cast<int64_t>(m_blueMaximum) - m_blueMinimum;
        // The minimum can be rolled but the maximum cannot; an empty or reversed range yields the
        // minimum.
        const int64_t blue = m_blueMinimum + (spread > 0 ? VtRand_Next() % spread : 0);
        const LevelUpRow* luck = tables->GetLevelUpRow(kLuckUpgrade);
        const int luckLevel = UserDataManager::GetInstance()->GetPlayerValues()->heroUpgrades[kLuckUpgrade];
        // An effect of 50 per level at level 5 adds a quarter, so 200 blue becomes 250.
        const double luckPerMille = luck ? static_cast<double>(luck->effectPerLevel) * luckLevel / 1000.0 : 0.0;
        const double amount = static_cast<double>(blue) + static_cast<double>(blue) * luckPerMille;
        // Clamped before the cast, because converting a double outside the int range is undefined.
        drop->blue = static_cast<int>(std::clamp(amount, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
        dropped = true;
    }
    // The item roll is independent of the blue roll, so a drop may hold either, both or neither.
    // Equipment does not raise this chance, only the type weights below.
    if (RandomBelow(1000) >= itemBonus + itemChance)
        return dropped;
    const float itemFactor = HeroItemFactor(hero, kItemBonusSlot);
    const float h3 = m_dropWeights[2] * itemFactor;
    const float h2 = m_dropWeights[1] * itemFactor;
    const float weights = m_dropWeights[0] + h2 + h3;
    // Written as a negation so that NaN is turned away too, and the total passed to RandomBelow is
    // at least 1.
    if (!(weights >= 1.0f))
        return dropped;
    // Item factors from the player's items may carry the sum past an int.
    const int total = weights >= 2147483648.0f ? INT_MAX : static_cast<int>(weights);
    const float r = static_cast<float>(RandomBelow(total));
    // The roll is cut into bands from the bottom, type 3 first. Weights of 60, 30 and 10 with a
    // factor of 1 give type 3 for 0-9, type 2 for 10-39 and type 1 for 40-99.
    drop->dropType = r < h3 ? 3 : (r < h3 + h2 ? 2 : 1);
    drop->dropLevelMinimum = m_dropLevelMinimum;
    drop->dropLevelMaximum = m_dropLevelMaximum;
    return true;
}
