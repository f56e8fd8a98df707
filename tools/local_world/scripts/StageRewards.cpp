/*
 * Works out upper bounds for what one battle can pay. The constructor folds the sample tables into
 * a list of enemies per stage; For then multiplies each enemy's reward by the times it can come
 * and adds the base's spill. Droppable stands apart: it is static and checks one item against the
 * item tables, whatever the stage.
 */
#include "tools/local_world/scripts/StageRewards.h"

#include "tests/support/tables/CharacterFileRow.h"
#include "tests/support/tables/ItemFileRow.h"
#include "tests/support/tables/LevelUpFileRow.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/tables/SampleGameData.h"
#include "tests/support/tables/StageFileRow.h"
#include "tools/local_world/scripts/shops/ItemTable.h"

#include <algorithm>

namespace localworld {

namespace {

using testsupport::MinimumGameData;

// Characters up to this id are the player's army: a wave of one brings a friend, no enemy.
constexpr int64_t kLastArmyId = 11;
constexpr int64_t kTimedWave = 0;
// Waves of other trigger kinds add nothing to the limits.
constexpr int64_t kBaseHealthWave = 2;
// A wave's drop bonus code multiplies its enemy's blue by the code over this.
constexpr int64_t kBlueMultiplierUnit = 10000;
// The upgrade rows of luck and experience.
constexpr int kLuckRow = 4;
constexpr int kExperienceRow = 5;
// The fastest battle runs 2.5 times the real time (game speed 2 on a fast stage, 1.25); a
// wave without a repeat limit comes at most once a frame of 1/60 s.
constexpr int64_t kFastestGameTenths = 25;
constexpr int64_t kFrameMs = 16;
constexpr int64_t kFirstRandomOption = 1;
constexpr int64_t kSecondRandomOption = 3;
constexpr int64_t kKindsOfOneGrade = 5;
constexpr int64_t kHighestGrade = 3;

int64_t CeilPerMille(int64_t value, int64_t perMille)
{
    // Rounds up, so that the limit does not fall below a fractional reward: 7 at 1050 per mille is
    // 7350, plus 999 is 8349, which gives 8. This holds for values of 0 and up.
    return (value * perMille + 999) / 1000;
}

// Whether an option of that type and value is one the item rolls: the item's fixed type,
// else one of the two random types from `firstRandom`; a value in the type's range (types 1
// to 4), 0 for any other type.
bool OptionFits(const testsupport::ItemFileRow& item, int64_t fixedType, int64_t firstRandom, int64_t type,
                int64_t value)
{
    // With no fixed type and `firstRandom` 3, types 3 and 4 pass.
    if (fixedType != 0 ? type != fixedType : type != firstRandom && type != firstRandom + 1)
        return false;
    const int32_t ranges[4][2] = {{item.optionRange1Minimum, item.optionRange1Maximum},
                                  {item.optionRange2Minimum, item.optionRange2Maximum},
                                  {item.optionRange3Minimum, item.optionRange3Maximum},
                                  {item.optionRange4Minimum, item.optionRange4Maximum}};
    // Must come before the range lookup, since `type` - 1 is its index; a fixed type may lie
    // outside 1 to 4.
    if (type < 1 || type > 4)
        return value == 0;
    // Takes the two ends of a range in either order. The pair refers to elements of `ranges`, so
    // that array has to outlive it.
    const auto [low, high] = std::minmax(ranges[type - 1][0], ranges[type - 1][1]);
    return value >= low && value <= high;
}

} // namespace

// The order of the loops matters: a wave finds its stage and its enemy's experience in the maps
// filled before it. An upgrade without a row keeps effect 0, which leaves its factor at 1000 per
// mille.
StageRewards::StageRewards()
{
    std::map<int64_t, int64_t> killExp;
    // For an enemy character, the level-up price is what its kill gives.
    for (const testsupport::CharacterFileRow& character : MinimumGameData::CharacterRows())
        killExp[character.id] = character.levelUpPrice;
    for (const testsupport::StageFileRow& row : testsupport::SampleGameData::StageRows())
        m_stages[{row.world, row.stage}] = Stage{row.blueMinimum, row.blueMaximum, {}};
    for (const testsupport::WaveFileRow& wave : testsupport::SampleGameData::WaveRows()) {
        const auto stage = m_stages.find({wave.world, wave.stage});
        const bool spawns = wave.triggerKind == kTimedWave || wave.triggerKind == kBaseHealthWave;
        if (stage == m_stages.end() || !spawns || wave.enemyCharacter <= kLastArmyId)
            continue;
        const int64_t exp = killExp.count(wave.enemyCharacter) ? killExp[wave.enemyCharacter] : 0;
        // An enemy worth 20 with costume 2 gives 20 * 3 = 60. A bonus code of 25000 gives the
        // factor 2, and one below 10000 is raised to 1, so the wave keeps its plain drop.
        stage->second.enemies.push_back(Enemy{wave.repeatLimit, wave.interval,
                                              std::max<int64_t>(0, exp * (1 + int64_t{wave.costume})),
                                              std::max<int64_t>(1, wave.dropBonusCode / kBlueMultiplierUnit)});
    }
    for (const testsupport::LevelUpFileRow& row : MinimumGameData::LevelUpRows()) {
        if (row.key == kLuckRow)
            m_luck = Upgrade{row.effectPerLevel, row.maximumLevel};
        if (row.key == kExperienceRow)
            m_experience = Upgrade{row.effectPerLevel, row.maximumLevel};
    }
}

StageRewards::Limits StageRewards::For(int64_t world, int64_t stage, const PlayerRecord& player, int64_t seconds) const
{
    const auto found = m_stages.find({world, stage});
    if (found == m_stages.end())
        return Limits();
    const Stage& rewards = found->second;
    const int64_t luck = PerMille(m_luck, player.lvLucky);
    const int64_t experience = PerMille(m_experience, player.lvExp);
    Limits limits;
    for (const Enemy& enemy : rewards.enemies) {
        const int64_t fires = Fires(enemy, seconds);
        limits.exp += fires * CeilPerMille(enemy.exp, experience);
        // The factors apply before rounding, and each drop is rounded up on its own before it is
        // multiplied by the number of spawns.
        limits.blue += fires * CeilPerMille(rewards.blueMaximum * enemy.blueFactor, luck);
        limits.items += fires;
    }
    // Blue from 10 to 21 has the middle 15 in integers and spills 75. From 2 to 5 the middle is 3
    // and the spill 15, but 60 pieces of at least 1 can bring 60, so the larger number counts.
    const int64_t spill = (rewards.blueMinimum + rewards.blueMaximum) / 2 * 5;
    limits.blue += std::max(spill, kMostSpillPieces);
    return limits;
}

bool StageRewards::Droppable(const ItemRecord& item)
{
    const testsupport::ItemFileRow* row = ItemTable::Find(item.type, item.index);
    const int64_t highestGrade = item.type >= kKindsOfOneGrade ? 1 : kHighestGrade;
    // The row test comes first because the option checks below dereference it. An item that was
    // already upgraded cannot be a fresh drop.
    if (!row || item.grade < 1 || item.grade > highestGrade || item.upgradeCount != 0 || item.upgradeValue != 0)
        return false;
    // Grade 1 carries no option, grade 2 the first and grade 3 both; an option the grade lacks
    // must be 0 in type and value.
    const bool first = item.grade >= 2
                           ? OptionFits(*row, row->firstOptionType, kFirstRandomOption, item.option1, item.optionValue1)
                           : item.option1 == 0 && item.optionValue1 == 0;
    const bool second = item.grade == kHighestGrade ? OptionFits(*row, row->secondOptionType, kSecondRandomOption,
                                                                 item.option2, item.optionValue2)
                                                    : item.option2 == 0 && item.optionValue2 == 0;
    return first && second;
}

int64_t StageRewards::Fires(const Enemy& enemy, int64_t seconds)
{
    // The whole repeat limit counts, however short the battle was.
    if (enemy.repeatLimit > 0)
        return enemy.repeatLimit;
    // One real second is 100 * 25 = 2500 ms of game time. A battle of 60 s runs 150000 ms, so an
    // interval of 4000 ms gives 37 repeats plus the first spawn, 38.
    const int64_t gameMs = std::max<int64_t>(0, seconds) * 100 * kFastestGameTenths;
    // Raising the interval to a frame also keeps an interval of 0 from dividing by zero.
    return 1 + gameMs / std::max(enemy.intervalMs, kFrameMs);
}

int64_t StageRewards::PerMille(const Upgrade& upgrade, int64_t level)
{
    // An effect of 20 with a highest level of 30 gives 1600 at level 40. The clamp needs a highest
    // level of 0 or more.
    return 1000 + upgrade.effectPerLevel * std::clamp<int64_t>(level, 0, upgrade.maximumLevel);
}

} // namespace localworld
