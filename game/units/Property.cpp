/*
 * Builds a unit's battle values and keeps its hit points. LoadStats works on a private copy of the
 * table record, adds the level growth and then the equipment, and only afterwards takes the hit
 * points and move speed from the result, so both include the bonuses. SetAlive, SetHp and AddHp
 * later work on the hit points without touching the stats.
 */
#include "game/units/Property.h"

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/tables/CharacterProperty.h"

#include <algorithm>

#include <cmath>

namespace {

constexpr int kFirstMultiplyingKind = 5;
constexpr float kPerMille = 1000.0f;

// The upgrade value of an item counts towards attack, defence or attack speed by its kind.
struct UpgradeShare {
    int attack = 0;
    int defence = 0;
    int speed = 0;
};

UpgradeShare ShareOf(const ItemData& item)
{
    UpgradeShare share;
    switch (item.kind) {
    case 0:
    case 5:
        share.attack = item.upgradeValue;
        break;
    case 1:
    case 2:
    case 3:
    case 6:
        share.defence = item.upgradeValue;
        break;
    case 4:
        share.speed = item.upgradeValue;
        break;
    default:
        break;
    }
    return share;
}

// v + round(v x perMille / 1000), rounded half away from zero, in single precision.
int32_t RaisedByPerMille(int32_t value, int perMille)
{
    // For 100 and 25 per mille the raise of 2.5 becomes 3, giving 103.
    const float raise = std::round(static_cast<float>(value) * static_cast<float>(perMille) / kPerMille);
    return static_cast<int32_t>(static_cast<float>(value) + raise);
}

void ApplyAttack(CharacterProperty* stats, const ItemData& item, int attackShare)
{
    int32_t* const attacks[] = {&stats->nearAttackMin, &stats->nearAttackMax, &stats->longAttackMin,
                                &stats->longAttackMax};
    const int16_t* s = item.statSlots;
    // Kinds below 5 add flat points, the others scale each attack value by slot 0, so the order of
    // the equipment matters: 100 with +20 and then 100 per mille gives 132, the other way round
    // 130.
    if (item.kind < kFirstMultiplyingKind) {
        for (int32_t* attack : attacks)
            *attack += s[0] + s[1] + attackShare;
        return;
    }
    for (int32_t* attack : attacks)
        *attack = RaisedByPerMille(*attack, s[0]);
    // For these two ids slot 0 also takes up to 6 off the interval, 500 giving 3, before ApplyItem
    // makes its relative cut.
    if (stats->id == 11 || stats->id == 23)
        stats->attackInterval -= std::clamp(6.0f * static_cast<float>(s[0]) / kPerMille, 0.0f, 6.0f);
}

void ApplyItem(CharacterProperty* stats, const ItemData& item)
{
    const UpgradeShare share = ShareOf(item);
    const int16_t* s = item.statSlots;
    ApplyAttack(stats, item, share.attack);
    stats->criticalChance = static_cast<int16_t>(static_cast<float>(stats->criticalChance) + 0.5f * s[4]);
    stats->criticalDamage = static_cast<int16_t>(stats->criticalDamage + s[5]);
    // The shares add up before the cut: 60 + 40 per mille takes an interval of 20 to 18. A sum
    // over 1000 would turn it negative, hence the floor at 0.
    stats->attackInterval -= stats->attackInterval * static_cast<float>(s[2] + s[3] + share.speed) / kPerMille;
    if (stats->attackInterval < 0.0f)
        stats->attackInterval = 0.0f;
    const int defence = s[7] + s[8] + share.defence;
    stats->defence = static_cast<int16_t>(stats->defence + defence);
    stats->defence2 = static_cast<int16_t>(stats->defence2 + defence);
    stats->hp += s[9];
    stats->moveSpeed += stats->moveSpeed * static_cast<float>(s[13]) / kPerMille;
    // The cast drops the fraction: 10 with 150 per mille gives 11.5, stored as 11.
    stats->hpRegen = static_cast<int16_t>(stats->hpRegen + stats->hpRegen * static_cast<float>(s[10]) / kPerMille);
    if (static_cast<float>(s[6]) / kPerMille > 0.0f)
        stats->attackRange =
            static_cast<int16_t>(stats->attackRange + stats->attackRange * static_cast<float>(s[6]) / kPerMille);
}

} // namespace

Property::Property() = default;

Property::~Property() = default;

void Property::LoadStats(const CharacterProperty* record, int level)
{
    m_level = level;
    // A null record changes the level alone; earlier stats and hit points stay.
    if (!record)
        return;
    m_stats = std::make_unique<CharacterProperty>(*record);
    ApplyLevelGrowth(m_stats.get(), level);
    ApplyEquipment(m_stats.get());
    CheckMaximum(m_stats->id, m_stats->hp);
    m_hp = m_maxHp = m_stats->hp;
    SetMoveSpeed(m_stats->moveSpeed, 0.0f);
}

void Property::ApplyLevelGrowth(CharacterProperty* stats, int level)
{
    // Level 1 adds nothing; level 5 with a growth of 10 adds 40.
    const int32_t levelsAboveFirst = level - 1;
    stats->hp += stats->hpGrowth * levelsAboveFirst;
    stats->nearAttackMin += stats->nearAttackMinGrowth * levelsAboveFirst;
    stats->nearAttackMax += stats->nearAttackMaxGrowth * levelsAboveFirst;
    stats->longAttackMin += stats->longAttackMinGrowth * levelsAboveFirst;
    stats->longAttackMax += stats->longAttackMaxGrowth * levelsAboveFirst;
}

void Property::ApplyEquipment(CharacterProperty* stats)
{
    for (const ItemData* item : stats->equipment) {
        if (item)
            ApplyItem(stats, *item);
    }
}

void Property::SetAlive(bool alive)
{
    m_alive = alive;
    m_hp = alive ? m_maxHp : 0;
}

void Property::SetHpAndMax(int32_t hp)
{
    SetHp(hp, hp);
}

void Property::SetHp(int32_t maxHp, int32_t hp)
{
    CheckMaximum(m_stats ? m_stats->id : kNonCharacterId, maxHp);
    m_maxHp = maxHp;
    // Stored as given, without limiting it to the maximum; the alive flag is not touched either.
    m_hp = hp;
}

int32_t Property::AddHp(int32_t amount)
{
    if (!m_alive)
        return 0;
    // The 64-bit sum cannot overflow, and the upper limit is held at 0 or more because std::clamp
    // needs it not below the lower one. With 90 of 100, adding 30 gives 100.
    const int64_t sum = static_cast<int64_t>(m_hp) + amount;
    m_hp = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::max(m_maxHp, 0)));
    return m_hp;
}

void Property::CheckMaximum(int id, int32_t maxHp)
{
    if (maxHp <= 0)
        VtDebug_Log("Property : unit %d has a maximum of %d hit points; bars and shares count it as 1", id, maxHp);
}
