/*
 * Checks how table records decode their binary rows. A test fills a file row, Serialise turns it
 * into bytes, and ReadBack passes those bytes to the record's Read and returns the result for
 * comparison. Infinity rows take another path: ApplyInfinity runs several of them into one
 * InfiniteModeTable, because the type of a row decides which part it fills, while wave entries go
 * to a list owned by the caller. Many inputs are numbers that a wrong width, sign, scale or field
 * order would change.
 */
#include "game/foundation/player/WorldBuyRecord.h"
#include "game/foundation/tables/AchievementDefinition.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/EnemyCostume.h"
#include "game/foundation/tables/HeroLevelRecord.h"
#include "game/foundation/tables/InfiniteModeTable.h"
#include "game/foundation/tables/ItemDropRecord.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/LevelUpRow.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageWaveRecord.h"
#include "tests/support/tables/AchievementFileRow.h"
#include "tests/support/tables/BufferFieldSource.h"
#include "tests/support/tables/CharacterFileRow.h"
#include "tests/support/tables/CostumeFileRow.h"
#include "tests/support/tables/HeroLevelFileRow.h"
#include "tests/support/tables/InfinityFileRow.h"
#include "tests/support/tables/ItemDropFileRow.h"
#include "tests/support/tables/ItemFileRow.h"
#include "tests/support/tables/LevelUpFileRow.h"
#include "tests/support/tables/SkillFileRow.h"
#include "tests/support/tables/StageFileRow.h"
#include "tests/support/tables/WaveFileRow.h"
#include "tests/support/tables/WorldBuyFileRow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

// Works for a row type whose WriteTo accepts a FixtureRecord. The std::string result can hold zero
// bytes, so binary fields are not cut short.
template <typename Row> std::string Serialise(const Row& row)
{
    FixtureRecord record;
    row.WriteTo(&record);
    return record.Bytes();
}

// Reads one record from a row's bytes and checks that the reader took exactly the row's size.
template <typename Record, typename Row> Record ReadBack(const Row& row)
{
    const std::string bytes = Serialise(row);
    // The two size checks separate two mistakes: this one fails when the row writes a length other
    // than its kBytes, the later one when the reader takes too few or too many bytes. Both are
    // EXPECT checks, so the record is still returned and the field comparisons run as well.
    EXPECT_EQ(static_cast<size_t>(Row::kBytes), bytes.size());
    BufferFieldSource source(bytes);
    Record record;
    record.Read(source);
    EXPECT_EQ(static_cast<size_t>(Row::kBytes), source.Position());
    return record;
}

// Feeds the rows in order to one table, so later rows add to what earlier ones left. A row gets
// its own source that starts at its first byte, and the position check applies whatever the type,
// even to a type that stores nothing.
InfiniteModeTable ApplyInfinity(const std::vector<InfinityFileRow>& rows, std::vector<InfiniteWaveEntry>* waves)
{
    InfiniteModeTable table;
    for (const InfinityFileRow& row : rows) {
        BufferFieldSource source(Serialise(row));
        table.ReadRecord(source, waves);
        EXPECT_EQ(static_cast<size_t>(InfinityFileRow::kBytes), source.Position());
    }
    return table;
}

// Gives field i the value firstValue + i, so a value found in the table tells which field it came
// from: with 1000 as the start, 1012 is field 12. The cast would wrap past 65535, but the highest
// start used here, 60000, ends at 60019.
InfinityFileRow InfinityRow(int type, uint16_t firstValue)
{
    InfinityFileRow row;
    row.type = type;
    for (int i = 0; i < 20; ++i)
        row.fields[i] = static_cast<uint16_t>(firstValue + i);
    return row;
}

} // namespace

TEST(TableRecordTest, NarrowsScalesAndLimitsFieldsByTheirMembers)
{
    // attackRange keeps the low 16 bits: 70000 - 65536 = 4464. petPower must be taken as unsigned
    // before the division by 1000, since a signed 16-bit reading of 65535 would give -0.001, while
    // attackInterval must keep its sign. Of the 32 name characters 30 remain.
    CharacterFileRow character;
    character.attackRange = 70000;
    character.petPower = 65535;
    character.attackInterval = -500;
    character.name = std::string(32, 'n');
    const CharacterProperty readCharacter = ReadBack<CharacterProperty>(character);
    EXPECT_EQ(4464, readCharacter.attackRange);
    EXPECT_FLOAT_EQ(65.535f, readCharacter.petPower);
    EXPECT_FLOAT_EQ(-0.5f, readCharacter.attackInterval);
    EXPECT_EQ(std::string(30, 'n'), readCharacter.name);

    // A flag value of 7 counts as set, so the reader must not test for exactly 1. Unlike the
    // character name, mapName keeps all 32 characters.
    StageFileRow stage;
    stage.flag19 = 7;
    stage.mapName = std::string(32, 'm');
    const StageRecord readStage = ReadBack<StageRecord>(stage);
    EXPECT_TRUE(readStage.flag19);
    EXPECT_EQ(std::string(32, 'm'), readStage.mapName);

    WaveFileRow wave;
    wave.startTime = 2500;
    EXPECT_DOUBLE_EQ(2.5, ReadBack<StageWaveRecord>(wave).startTime);

    AchievementFileRow achievement;
    achievement.name = std::string(64, 'a');
    achievement.description = std::string(128, 'd');
    const AchievementDefinition readAchievement = ReadBack<AchievementDefinition>(achievement);
    EXPECT_EQ(std::string(63, 'a'), readAchievement.name);
    EXPECT_EQ(std::string(127, 'd'), readAchievement.description);

    // The level-up text loses two characters, 64 to 62, where the achievement texts above lose
    // one. The limit belongs to the member and can't be carried over from another record.
    LevelUpFileRow levelUp;
    levelUp.text = std::string(64, 't');
    EXPECT_EQ(std::string(62, 't'), ReadBack<LevelUpRow>(levelUp).text);
}

TEST(TableRecordTest, CharacterRecordReadsBackEveryField)
{
    // Most numbers echo the place of the assignment in this list, so two fields read in the wrong
    // order come out unequal. The 21st, attackInterval, is written as 2100 and expected as 2.1,
    // because the float members are the stored integer divided by 1000; integer members such as
    // coolTime come back unscaled.
    CharacterFileRow row;
    row.value1 = 1;
    row.id = 30;
    row.attackType = 6;
    // 260 does not fit in eight bits; canRoll is expected as 260 - 256 = 4.
    row.canRoll = 260;
    row.hitsFlying = 5;
    row.value6 = 6000;
    row.value7 = 7500;
    row.bodySize = 8;
    row.hp = 900;
    row.hpGrowth = 10;
    row.moveSpeed = 1100;
    row.nearAttackMin = 12;
    row.nearAttackMinGrowth = 13;
    row.nearAttackMax = 14;
    row.nearAttackMaxGrowth = 15;
    row.longAttackMin = 16;
    row.longAttackMinGrowth = 17;
    row.longAttackMax = 18;
    row.longAttackMaxGrowth = 19;
    row.attackRange = 20;
    row.attackInterval = 2100;
    row.levelSurchargeRate = 2200;
    row.attackReach = 23;
    row.singleTarget = 24;
    row.defence = 25;
    row.defence2 = 26;
    row.hpRegen = 27;
    row.hpRegenInterval = 28;
    row.blueDropChance = 29;
    row.itemDropChance = 30;
    row.criticalChance = 31;
    row.objectDamageBonus = 3200;
    row.specialFactor = 3300;
    row.petRegen = 3400;
    row.petRegenInterval = 35;
    row.levelUpPrice = 36;
    row.coolTime = 37;
    row.baseMaximumLevel = 38;
    row.name = "hero";
    row.attackSound = 40;
    row.petPower = 4100;
    row.magnetRange = 42;
    row.killHeal = 4300;
    row.attackSpeedSupport = 4400;
    row.moveSound = 45;
    row.petReflect = 4600;
    row.petAttackBonus = 4700;
    row.petDefenceBonus = 4800;
    row.awakenHpBonus = -49;
    row.awakenAttackBonus = 50;
    row.petAbilities = 51;
    row.maximumEvolutions = 52;
    row.levelsPerEvolution = 53;
    row.value54 = 5400;
    row.evolutionPrice = 55;
    row.jewelEvolutionPrice = 56;
    row.jewelEvolutionDiscount = 5700;
    row.value58 = 5800;

    const CharacterProperty c = ReadBack<CharacterProperty>(row);
    EXPECT_EQ(1, c.value1);
    EXPECT_EQ(30, c.id);
    EXPECT_EQ(6, c.attackType);
    EXPECT_EQ(4, c.canRoll);
    EXPECT_EQ(5, c.hitsFlying);
    EXPECT_FLOAT_EQ(6.0f, c.value6);
    EXPECT_FLOAT_EQ(7.5f, c.value7);
    EXPECT_EQ(8, c.bodySize);
    EXPECT_EQ(900, c.hp);
    EXPECT_EQ(10, c.hpGrowth);
    EXPECT_FLOAT_EQ(1.1f, c.moveSpeed);
    EXPECT_EQ(12, c.nearAttackMin);
    EXPECT_EQ(13, c.nearAttackMinGrowth);
    EXPECT_EQ(14, c.nearAttackMax);
    EXPECT_EQ(15, c.nearAttackMaxGrowth);
    EXPECT_EQ(16, c.longAttackMin);
    EXPECT_EQ(17, c.longAttackMinGrowth);
    EXPECT_EQ(18, c.longAttackMax);
    EXPECT_EQ(19, c.longAttackMaxGrowth);
    EXPECT_EQ(20, c.attackRange);
    EXPECT_FLOAT_EQ(2.1f, c.attackInterval);
    EXPECT_FLOAT_EQ(2.2f, c.levelSurchargeRate);
    EXPECT_EQ(23, c.attackReach);
    EXPECT_EQ(24, c.singleTarget);
    EXPECT_EQ(25, c.defence);
    EXPECT_EQ(26, c.defence2);
    EXPECT_EQ(27, c.hpRegen);
    EXPECT_EQ(28, c.hpRegenInterval);
    EXPECT_EQ(29, c.blueDropChance);
    EXPECT_EQ(30, c.itemDropChance);
    EXPECT_EQ(31, c.criticalChance);
    // The row above sets no critical damage, so the member must come out as zero and not pick up a
    // neighbour's value such as the 31 before it.
    EXPECT_EQ(0, c.criticalDamage);
    EXPECT_FLOAT_EQ(3.2f, c.objectDamageBonus);
    EXPECT_FLOAT_EQ(3.3f, c.specialFactor);
    EXPECT_FLOAT_EQ(3.4f, c.petRegen);
    EXPECT_EQ(35, c.petRegenInterval);
    EXPECT_EQ(36, c.levelUpPrice);
    EXPECT_EQ(37, c.coolTime);
    EXPECT_EQ(38, c.baseMaximumLevel);
    EXPECT_STREQ("hero", c.name);
    EXPECT_EQ(40, c.attackSound);
    EXPECT_FLOAT_EQ(4.1f, c.petPower);
    EXPECT_EQ(42, c.magnetRange);
    EXPECT_FLOAT_EQ(4.3f, c.killHeal);
    EXPECT_FLOAT_EQ(4.4f, c.attackSpeedSupport);
    EXPECT_EQ(45, c.moveSound);
    EXPECT_FLOAT_EQ(4.6f, c.petReflect);
    EXPECT_FLOAT_EQ(4.7f, c.petAttackBonus);
    EXPECT_FLOAT_EQ(4.8f, c.petDefenceBonus);
    EXPECT_EQ(-49, c.awakenHpBonus);
    EXPECT_EQ(50, c.awakenAttackBonus);
    EXPECT_EQ(51, c.petAbilities);
    EXPECT_EQ(52, c.maximumEvolutions);
    EXPECT_EQ(53, c.levelsPerEvolution);
    EXPECT_FLOAT_EQ(5.4f, c.value54);
    EXPECT_EQ(55, c.evolutionPrice);
    EXPECT_EQ(56, c.jewelEvolutionPrice);
    EXPECT_FLOAT_EQ(5.7f, c.jewelEvolutionDiscount);
    EXPECT_FLOAT_EQ(5.8f, c.value58);
    // No value in the row supplies the equipment pointers; after a read they must be null and not
    // hold an undefined address.
    for (const ItemData* item : c.equipment)
        EXPECT_EQ(nullptr, item);
}

TEST(TableRecordTest, ItemAndSkillRecordsReadBackEveryField)
{
    ItemFileRow item;
    item.kind = 5;
    item.index = 2;
    item.costumeSymbol = 3;
    item.value4 = 4;
    item.itemLevel = 5;
    item.baseStat = 6;
    item.value7 = 7;
    item.baseValue = 8;
    item.firstOptionType = 2;
    item.secondOptionType = 4;
    // The four ranges carry consecutive numbers from 11 to 18, so a swapped minimum and maximum
    // fails its checks. The last one is negative to cover the sign.
    item.optionRange1Minimum = 11;
    item.optionRange1Maximum = 12;
    item.optionRange2Minimum = 13;
    item.optionRange2Maximum = 14;
    item.optionRange3Minimum = 15;
    item.optionRange3Maximum = 16;
    item.optionRange4Minimum = 17;
    item.optionRange4Maximum = -18;
    // This is the largest signed 32-bit value; a reader that took fewer bits or went through a
    // float would change it.
    item.groupMask = 2147483647;
    item.upgradeLimit = 20;
    item.name = "sword";
    const ItemProperty i = ReadBack<ItemProperty>(item);
    EXPECT_EQ(5, i.kind);
    EXPECT_EQ(2, i.index);
    EXPECT_EQ(3, i.costumeSymbol);
    EXPECT_EQ(4, i.value4);
    EXPECT_EQ(5, i.itemLevel);
    EXPECT_EQ(6, i.baseStat);
    EXPECT_EQ(7, i.value7);
    EXPECT_EQ(8, i.baseValue);
    EXPECT_EQ(2, i.firstOptionType);
    EXPECT_EQ(4, i.secondOptionType);
    EXPECT_EQ(11, i.optionRange1Minimum);
    EXPECT_EQ(12, i.optionRange1Maximum);
    EXPECT_EQ(13, i.optionRange2Minimum);
    EXPECT_EQ(14, i.optionRange2Maximum);
    EXPECT_EQ(15, i.optionRange3Minimum);
    EXPECT_EQ(16, i.optionRange3Maximum);
    EXPECT_EQ(17, i.optionRange4Minimum);
    EXPECT_EQ(-18, i.optionRange4Maximum);
    EXPECT_EQ(2147483647, i.groupMask);
    EXPECT_EQ(20, i.upgradeLimit);
    EXPECT_STREQ("sword", i.name);

    SkillFileRow skill;
    skill.id = 10;
    skill.value2 = 2;
    skill.value3 = 3;
    skill.value4 = 4;
    skill.range = 5;
    skill.value6 = 6;
    skill.value7 = 7;
    skill.basePower = 8;
    skill.powerPerLevel = 9;
    skill.interval = 10;
    skill.duration = 11;
    // Skill coolTime stays in its stored unit, 12000 in and 12000 out, without the division by
    // 1000 that the wave times get.
    skill.coolTime = 12000;
    skill.areaMode = 13;
    skill.skillParameter = 14;
    skill.slowPerMille = 15;
    skill.name = "fire";
    const SkillProperty s = ReadBack<SkillProperty>(skill);
    EXPECT_EQ(10, s.id);
    EXPECT_EQ(2, s.value2);
    EXPECT_EQ(3, s.value3);
    EXPECT_EQ(4, s.value4);
    EXPECT_EQ(5, s.range);
    EXPECT_EQ(6, s.value6);
    EXPECT_EQ(7, s.value7);
    EXPECT_EQ(8, s.basePower);
    EXPECT_EQ(9, s.powerPerLevel);
    EXPECT_EQ(10, s.interval);
    EXPECT_EQ(11, s.duration);
    EXPECT_EQ(12000, s.coolTime);
    EXPECT_EQ(13, s.areaMode);
    EXPECT_EQ(14, s.skillParameter);
    EXPECT_EQ(15, s.slowPerMille);
    EXPECT_STREQ("fire", s.name);
    // Neither description nor battleValue is set in the row, so they need a defined start: an
    // empty string and zero.
    EXPECT_STREQ("", s.description);
    EXPECT_EQ(0.0f, s.battleValue);
}

TEST(TableRecordTest, StageAndWaveRecordsReadBackEveryField)
{
    StageFileRow stage;
    // The world is kept in eight bits, so 300 is expected as 44. A lookup has to use the narrowed
    // number.
    stage.world = 300;
    stage.stage = 2;
    stage.stageType = 3;
    stage.blueMinimum = 4;
    stage.blueMaximum = 5;
    stage.dropWeight1 = 6;
    stage.dropWeight2 = 7;
    stage.dropWeight3 = 8;
    stage.dropLevelMinimum = 9;
    stage.dropLevelMaximum = 10;
    stage.stageRewardKind = -1;
    stage.stageRewardId = 12;
    stage.grade2Chance = 13;
    stage.grade3Factor = 14;
    stage.value15 = 15;
    stage.defenceBaseValue = 16;
    stage.timeLimitSeconds = 17;
    stage.manaPerOrb = 18;
    stage.flag19 = 0;
    stage.soulCost = 20;
    stage.music = 21;
    stage.petRevivalPrice = 22;
    stage.mapName = "map_a";
    stage.secondName = "map_b";
    stage.value25 = 25;
    stage.rewardCode = 26;
    // 65000 is above 32767, so a signed 16-bit reading would turn it into -536. It also stays
    // undivided, although it is a time.
    stage.threeStarTime = 65000;
    // No member is compared with notKept. ReadBack still requires the reader to reach the end of
    // the row, so a value may be dropped but its bytes must be stepped over.
    stage.notKept = 28;
    const StageRecord r = ReadBack<StageRecord>(stage);
    EXPECT_EQ(44, r.world);
    EXPECT_EQ(2, r.stage);
    EXPECT_EQ(3, r.stageType);
    EXPECT_EQ(4, r.blueMinimum);
    EXPECT_EQ(5, r.blueMaximum);
    EXPECT_EQ(6, r.dropWeight1);
    EXPECT_EQ(7, r.dropWeight2);
    EXPECT_EQ(8, r.dropWeight3);
    EXPECT_EQ(9, r.dropLevelMinimum);
    EXPECT_EQ(10, r.dropLevelMaximum);
    EXPECT_EQ(-1, r.stageRewardKind);
    EXPECT_EQ(12, r.stageRewardId);
    EXPECT_EQ(13, r.grade2Chance);
    EXPECT_EQ(14, r.grade3Factor);
    EXPECT_EQ(15, r.value15);
    EXPECT_EQ(16, r.defenceBaseValue);
    EXPECT_EQ(17, r.timeLimitSeconds);
    EXPECT_EQ(18, r.manaPerOrb);
    EXPECT_FALSE(r.flag19);
    EXPECT_EQ(20, r.soulCost);
    EXPECT_EQ(21, r.music);
    EXPECT_EQ(22, r.petRevivalPrice);
    EXPECT_EQ("map_a", r.mapName);
    EXPECT_EQ("map_b", r.secondName);
    EXPECT_EQ(25, r.value25);
    EXPECT_EQ(26u, r.rewardCode);
    EXPECT_EQ(65000, r.threeStarTime);
    // These two members get nothing from the row. The factor starts at 1 and not at zero, so
    // multiplying by it changes nothing.
    EXPECT_EQ(0, r.runtimeFlag);
    EXPECT_FLOAT_EQ(1.0f, r.objectDamageFactor);

    WaveFileRow wave;
    wave.value1 = 1;
    wave.world = 2;
    wave.stage = 3;
    wave.value4 = 4;
    wave.enemyCharacter = 1005;
    wave.costume = 6;
    // 101010 needs more than 16 bits; cut to 16 it would become 35474.
    wave.strengthCode = 101010;
    wave.dropBonusCode = 8;
    wave.triggerKind = 2;
    wave.repeatLimit = 10;
    // startTime and interval are divided by 1000, giving 11.0 and 1.5, while healthPercent between
    // them stays a whole 50.
    wave.startTime = 11000;
    wave.healthPercent = 50;
    wave.interval = 1500;
    const StageWaveRecord w = ReadBack<StageWaveRecord>(wave);
    EXPECT_EQ(1, w.value1);
    EXPECT_EQ(2, w.world);
    EXPECT_EQ(3, w.stage);
    EXPECT_EQ(4, w.value4);
    EXPECT_EQ(1005, w.enemyCharacter);
    EXPECT_EQ(6, w.costume);
    EXPECT_EQ(101010, w.strengthCode);
    EXPECT_EQ(8, w.dropBonusCode);
    EXPECT_EQ(2, w.triggerKind);
    EXPECT_EQ(10, w.repeatLimit);
    EXPECT_DOUBLE_EQ(11.0, w.startTime);
    EXPECT_EQ(50, w.healthPercent);
    EXPECT_DOUBLE_EQ(1.5, w.interval);
    EXPECT_EQ(0, w.fireCount);
    EXPECT_EQ(0.0, w.lastFireTime);
}

TEST(TableRecordTest, SmallRecordsReadBackEveryField)
{
    LevelUpFileRow levelUp;
    levelUp.key = 4;
    levelUp.maximumLevel = 20;
    levelUp.priceCurrency = 1;
    levelUp.basePrice = 100;
    levelUp.effectPerLevel = 5;
    levelUp.pricePerLevel = 50;
    levelUp.value7 = 7;
    levelUp.name = "luck";
    levelUp.text = "more drops";
    const LevelUpRow l = ReadBack<LevelUpRow>(levelUp);
    EXPECT_EQ(4, l.key);
    EXPECT_EQ(20, l.maximumLevel);
    EXPECT_EQ(1, l.priceCurrency);
    EXPECT_EQ(100, l.basePrice);
    EXPECT_EQ(5, l.effectPerLevel);
    EXPECT_EQ(50, l.pricePerLevel);
    EXPECT_EQ(7, l.value7);
    EXPECT_STREQ("luck", l.name);
    EXPECT_STREQ("more drops", l.text);
    // The link is not file data; a record that has just been read must not point at another one.
    EXPECT_EQ(nullptr, l.next);

    AchievementFileRow achievement;
    achievement.id = 9;
    achievement.conditionKind = 16;
    achievement.conditionMode = 3;
    achievement.target = 100;
    achievement.rewardKind = 1;
    achievement.rewardAmount = 50;
    achievement.name = "first";
    achievement.description = "clear a stage";
    const AchievementDefinition a = ReadBack<AchievementDefinition>(achievement);
    EXPECT_EQ(9, a.id);
    EXPECT_EQ(16, a.conditionKind);
    EXPECT_EQ(3, a.conditionMode);
    EXPECT_EQ(100, a.target);
    EXPECT_EQ(1, a.rewardKind);
    EXPECT_EQ(50, a.rewardAmount);
    EXPECT_STREQ("first", a.name);
    EXPECT_STREQ("clear a stage", a.description);
    EXPECT_EQ(0, a.completed);
    EXPECT_EQ(0, a.rewarded);

    CostumeFileRow costume;
    costume.character = 13;
    costume.costume = 2;
    costume.firstSymbol = -3;
    costume.secondSymbol = 4;
    const EnemyCostume c = ReadBack<EnemyCostume>(costume);
    EXPECT_EQ(13, c.character);
    EXPECT_EQ(2, c.costume);
    EXPECT_EQ(-3, c.firstSymbol);
    EXPECT_EQ(4, c.secondSymbol);

    ItemDropFileRow drop;
    drop.world = 1;
    drop.stage = 2;
    // Pairs 0 and 11 are the lowest and highest filled here, so a wrong step between pairs shows
    // up at the far end. 65535 must stay positive, which a signed 16-bit reading would break. Pair
    // 1 keeps the row's default and is expected to count as unused.
    drop.pairs[0][0] = 3;
    drop.pairs[0][1] = 4;
    drop.pairs[11][0] = 65535;
    drop.pairs[11][1] = 7;
    const ItemDropRecord d = ReadBack<ItemDropRecord>(drop);
    EXPECT_EQ(1, d.world);
    EXPECT_EQ(2, d.stage);
    EXPECT_EQ(3, d.pairs[0][0]);
    EXPECT_EQ(4, d.pairs[0][1]);
    EXPECT_EQ(65535, d.pairs[11][0]);
    EXPECT_EQ(7, d.pairs[11][1]);
    EXPECT_TRUE(d.PairUsed(0));
    EXPECT_FALSE(d.PairUsed(1));

    HeroLevelFileRow level;
    level.index = 3;
    level.experience = 123456;
    const HeroLevelRecord h = ReadBack<HeroLevelRecord>(level);
    EXPECT_EQ(3, h.index);
    EXPECT_EQ(123456, h.experience);

    WorldBuyFileRow purchase;
    // 255 and 65535 would both become -1 in signed fields of 8 and 16 bits, while value2 must keep
    // its minus sign, so the row mixes signed and unsigned values.
    purchase.value1 = 255;
    purchase.value2 = -2;
    purchase.value3 = 3;
    purchase.value4 = 65535;
    purchase.value5 = 5;
    const WorldBuyRecord b = ReadBack<WorldBuyRecord>(purchase);
    EXPECT_EQ(255, b.value1);
    EXPECT_EQ(-2, b.value2);
    EXPECT_EQ(3, b.value3);
    EXPECT_EQ(65535, b.value4);
    EXPECT_EQ(5, b.value5);
    EXPECT_EQ(nullptr, b.next);
}

TEST(TableRecordTest, InfinityRecordsFillTheBlockByType)
{
    std::vector<InfiniteWaveEntry> waves;
    // Type 0 puts fields 0 to 12 in the values of the same index and makes the two factors from
    // fields 13 and 14 divided by 1000. Type 1 continues at values[13], so its field 19 lands in
    // values[32] as 7 + 19 = 26, and type 3 starts at values[36]. Type 9 adds no wave entry, but
    // its bytes must still be consumed.
    const InfiniteModeTable table = ApplyInfinity(
        {InfinityRow(0, 1000), InfinityRow(1, 7), InfinityRow(2, 1500), InfinityRow(3, 300), InfinityRow(9, 9)},
        &waves);

    EXPECT_EQ(1000, table.values[0]);
    EXPECT_EQ(1012, table.values[12]);
    EXPECT_FLOAT_EQ(1.013f, table.firstFactor);
    EXPECT_FLOAT_EQ(1.014f, table.secondFactor);
    EXPECT_EQ(7, table.values[13]);
    EXPECT_EQ(26, table.values[32]);
    EXPECT_EQ(300, table.values[36]);
    EXPECT_EQ(313, table.values[49]);

    // The type 2 row is the source of this single entry: fields 0, 1 and 2 become a, b and c, with
    // b divided by 1000, and fields 3 to 14 fill the twelve values. The table's own count stays at
    // zero because the entry goes to the caller's list.
    ASSERT_EQ(1u, waves.size());
    EXPECT_EQ(1500, waves[0].a);
    EXPECT_FLOAT_EQ(1.501f, waves[0].b);
    EXPECT_EQ(1502, waves[0].c);
    EXPECT_EQ(1503, waves[0].values[0]);
    EXPECT_EQ(1514, waves[0].values[11]);
    EXPECT_EQ(0, table.WaveEntryCount());
}

TEST(TableRecordTest, InfinityTypeOneForcesItsLastThreeValues)
{
    std::vector<InfiniteWaveEntry> waves;
    // The fields run from 60000 to 60019, so none of them can be the source of 110 or 150. A type
    // 1 row brings fixed numbers for values 33 to 35, the gap between its last field at 32 and the
    // type 3 values at 36.
    InfinityFileRow row = InfinityRow(1, 60000);
    const InfiniteModeTable table = ApplyInfinity({row}, &waves);
    EXPECT_EQ(110, table.values[33]);
    EXPECT_EQ(150, table.values[34]);
    EXPECT_EQ(150, table.values[35]);
}

TEST(TableRecordTest, InfinityLevelRowsAreSignedAndStopAtTen)
{
    std::vector<InfinityFileRow> rows;
    // Eleven rows are offered and ten are kept. The last kept row starts with 900; if the eleventh
    // overwrote it, 1000 would stand there. The surplus row must still be read to its end, as
    // ApplyInfinity checks.
    for (int r = 0; r < 11; ++r) {
        InfinityFileRow row = InfinityRow(4, static_cast<uint16_t>(r * 100));
        // 65535 in the unsigned row field has the same 16 bits as -1, which is how the level row
        // must return it.
        row.fields[13] = 65535;
        rows.push_back(row);
    }
    std::vector<InfiniteWaveEntry> waves;
    const InfiniteModeTable table = ApplyInfinity(rows, &waves);
    EXPECT_EQ(10, table.levelRowCount);
    EXPECT_EQ(900, table.levelRows[9][0]);
    EXPECT_EQ(-1, table.levelRows[9][13]);
}
