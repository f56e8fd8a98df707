/*
 * Pins down how Property turns a character record, a level and worn items into a unit's own stats,
 * and how it keeps hit points in range. LoadStats() copies the record, adds growth for the level,
 * then applies the equipment slot by slot; the tests feed it small records and compare the result
 * with figures worked out by hand. The hit point tests use Property without a record. Order
 * matters in the fitting tests: items must be in the record's slots before LoadStats() runs.
 */
#include "game/foundation/player/ItemData.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/units/Property.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A record with a different value in each attack and each attack growth, so that a mix-up between
// them shows. The attacks end in 5, which makes a bonus of 100 per mille land on a half and
// exposes the rounding.
CharacterProperty BaseRecord(int id = 1)
{
    CharacterProperty record;
    record.id = static_cast<int16_t>(id);
    record.hp = 100;
    record.hpGrowth = 10;
    record.moveSpeed = 2.0f;
    record.nearAttackMin = 25;
    record.nearAttackMinGrowth = 1;
    record.nearAttackMax = 35;
    record.nearAttackMaxGrowth = 2;
    record.longAttackMin = 45;
    record.longAttackMinGrowth = 3;
    record.longAttackMax = 15;
    record.longAttackMaxGrowth = 4;
    record.attackRange = 100;
    record.attackInterval = 4.0f;
    record.defence = 10;
    record.defence2 = 20;
    record.hpRegen = 50;
    record.criticalChance = 100;
    return record;
}

// An item of `kind` with stat slots s0-s15 as given (others 0).
ItemData Item(int kind, int upgradeValue, const std::map<int, int>& slots)
{
    ItemData item;
    item.kind = kind;
    item.upgradeValue = upgradeValue;
    for (const auto& [slot, value] : slots)
        item.statSlots[slot] = static_cast<int16_t>(value);
    return item;
}

// The values equipment can change; a row starts from the base record's.
struct Fitted {
    int attacks[4] = {25, 35, 45, 15};
    float attackInterval = 4.0f;
    int criticalChance = 100;
    int criticalDamage = 0;
    int defence = 10;
    int defence2 = 20;
    int hp = 100;
    float moveSpeed = 2.0f;
    int hpRegen = 50;
    int attackRange = 100;
};

// Compares the fields that equipment can change. EXPECT rather than ASSERT lets one run report all
// wrong fields of a row, each with the row's name.
void ExpectFitted(const Fitted& expected, const CharacterProperty& stats, const std::string& row)
{
    const int attacks[4] = {stats.nearAttackMin, stats.nearAttackMax, stats.longAttackMin, stats.longAttackMax};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected.attacks[i], attacks[i]) << row << ", attack " << i;
    EXPECT_FLOAT_EQ(expected.attackInterval, stats.attackInterval) << row;
    EXPECT_EQ(expected.criticalChance, stats.criticalChance) << row;
    EXPECT_EQ(expected.criticalDamage, stats.criticalDamage) << row;
    EXPECT_EQ(expected.defence, stats.defence) << row;
    EXPECT_EQ(expected.defence2, stats.defence2) << row;
    EXPECT_EQ(expected.hp, stats.hp) << row;
    EXPECT_FLOAT_EQ(expected.moveSpeed, stats.moveSpeed) << row;
    EXPECT_EQ(expected.hpRegen, stats.hpRegen) << row;
    EXPECT_EQ(expected.attackRange, stats.attackRange) << row;
}

// Growth is multiplied by level - 1. Level 3 has 100 + 2 * 10 = 120 hit points and a first attack
// of 25 + 2 * 1 = 27. Level 0 is not raised to 1 but counts one step backwards, to 90 and 24.
TEST(PropertyStats, LevelGrowthCountsFromTheFirstLevel)
{
    struct Row {
        int level;
        int hp;
        int attacks[4];
    };
    const Row rows[] = {
        {1, 100, {25, 35, 45, 15}},
        {3, 120, {27, 39, 51, 23}},
        {0, 90, {24, 33, 42, 11}},
    };
    for (const Row& row : rows) {
        const CharacterProperty record = BaseRecord();
        Property unit;
        unit.LoadStats(&record, row.level);
        const CharacterProperty& stats = *unit.GetStats();
        EXPECT_EQ(row.level, unit.GetLevel());
        EXPECT_EQ(row.hp, stats.hp) << "level " << row.level;
        EXPECT_EQ(row.hp, unit.GetHp()) << "level " << row.level;
        EXPECT_EQ(row.hp, unit.GetMaxHp()) << "level " << row.level;
        const int attacks[4] = {stats.nearAttackMin, stats.nearAttackMax, stats.longAttackMin, stats.longAttackMax};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(row.attacks[i], attacks[i]) << "level " << row.level << ", attack " << i;
    }
}

// The unit works on a copy, so growth and boots leave the record at 100 hit points and speed 2.0.
// The equipment pointers are copied as they are: the unit refers to the same item, which has to
// outlive its use.
TEST(PropertyStats, LoadingKeepsTheRecordAndSetsTheWalkingSpeed)
{
    CharacterProperty record = BaseRecord();
    ItemData boots = Item(3, 0, {{13, 500}});
    record.equipment[3] = &boots;
    Property unit;
    unit.LoadStats(&record, 2);
    EXPECT_EQ(100, record.hp);
    EXPECT_FLOAT_EQ(2.0f, record.moveSpeed);
    EXPECT_EQ(110, unit.GetStats()->hp);
    EXPECT_EQ(&boots, unit.GetStats()->equipment[3]);
    // 2.0 raised by the boots' 500 per mille is 3.0, along x only.
    EXPECT_EQ(VtPoint::Make(3.0, 0.0), unit.GetMoveSpeed());
}

// Each row puts items into slots, loads the record at level 1, where growth adds nothing, and
// compares all fitted values. Fields that a row does not set expect the base value, so unwanted
// side effects of an item fail as well.
TEST(PropertyStats, EquipmentChangesTheStatsByKind)
{
    struct Row {
        std::string name;
        int id;
        // By equipment slot.
        std::map<int, ItemData> items;
        Fitted expected;
    };
    std::vector<Row> rows;
    {
        Row row{"kind 0 adds to each attack, options to criticals",
                1,
                {{0, Item(0, 3, {{0, 2}, {1, 1}, {4, 5}, {5, 7}})}},
                {}};
        // The upgrade and the slots s0 and s1 add up to 3 + 2 + 1 = 6 for each attack.
        row.expected = Fitted{{31, 41, 51, 21}};
        row.expected.criticalChance = 102;
        row.expected.criticalDamage = 7;
        rows.push_back(row);
    }
    {
        // 2.5, 3.5, 4.5 and 1.5 round up; the same halves below zero round down.
        Row row{"kind 5 raises each attack by s0 per mille", 1, {{5, Item(5, 9, {{0, 100}})}}, {}};
        // The bonus comes from s0 alone; the upgrade value of 9 does not add to it. 25 + 2.5 is
        // 27.5 and becomes 28.
        row.expected = Fitted{{28, 39, 50, 17}};
        rows.push_back(row);
    }
    {
        Row row{"kind 1 raises both defences, hp and regeneration",
                1,
                {{1, Item(1, 4, {{7, 1}, {8, 2}, {9, 30}, {10, 500}})}},
                {}};
        // Upgrade, s7 and s8 together give both defences 4 + 1 + 2 = 7. Slot s9 adds 30 hit points
        // as they are, while s10 raises regeneration by 500 per mille, from 50 to 75.
        row.expected.defence = 17;
        row.expected.defence2 = 27;
        row.expected.hp = 130;
        row.expected.hpRegen = 75;
        rows.push_back(row);
    }
    {
        Row row{"kind 3 raises speed and range", 1, {{3, Item(3, 0, {{13, 500}, {6, 250}})}}, {}};
        row.expected.moveSpeed = 3.0f;
        row.expected.attackRange = 125;
        rows.push_back(row);
    }
    {
        Row row{"kind 4 cuts the interval by its slots and upgrade", 1, {{4, Item(4, 100, {{2, 150}, {3, 50}})}}, {}};
        // The cuts are summed per mille before they are applied: 100 + 150 + 50 = 300, so 4.0 *
        // 0.7 = 2.8.
        row.expected.attackInterval = 2.8f;
        rows.push_back(row);
    }
    {
        Row row{"an interval cut past 100 % stops at 0",
                1,
                {{4, Item(4, 300, {{2, 600}, {3, 200}})}, {6, Item(4, 0, {{2, 300}})}},
                {}};
        // The first item alone cuts 300 + 600 + 200 = 1100 per mille, which would leave -0.4
        // without the stop. The second item shows that a slot may hold an item of another kind
        // number.
        row.expected.attackInterval = 0.0f;
        rows.push_back(row);
    }
    {
        Row row{"slots apply in order: the kind-0 bonus is multiplied by the kind-5 item",
                1,
                {{5, Item(5, 0, {{0, 100}})}, {0, Item(0, 10, {})}},
                {}};
        // Slot 0 comes first: 25 + 10 = 35, then 35 * 1.1 = 38.5, rounded to 39. In the reverse
        // order the result would be 28 + 10 = 38.
        row.expected = Fitted{{39, 50, 61, 28}};
        rows.push_back(row);
    }
    for (int id : {11, 23}) {
        Row row{"character " + std::to_string(id) + " gets its interval cut by a kind-5 item",
                id,
                {{5, Item(5, 0, {{0, 500}})}},
                {}};
        row.expected = Fitted{{38, 53, 68, 23}};
        // For these two ids s0 also shortens the interval in seconds: 500 per mille takes off 3 s,
        // leaving 1.0 of 4.0.
        row.expected.attackInterval = 1.0f;
        rows.push_back(row);
    }
    {
        Row row{"the extra cut is at most 6 s and stops at 0", 23, {{5, Item(5, 0, {{0, 2000}})}}, {}};
        // 2000 per mille adds twice the base attack, so 25 becomes 75. The cut is longer than the
        // 4 s interval, which ends at 0 and not below.
        row.expected = Fitted{{75, 105, 135, 45}};
        row.expected.attackInterval = 0.0f;
        rows.push_back(row);
    }
    {
        Row row{"other characters keep their interval", 12, {{5, Item(5, 0, {{0, 500}})}}, {}};
        // The same item as for ids 11 and 23 gives the same attacks, but the expected interval
        // stays at the default of 4.0.
        row.expected = Fitted{{38, 53, 68, 23}};
        rows.push_back(row);
    }
    for (Row& row : rows) {
        CharacterProperty record = BaseRecord(row.id);
        // The items must be bound by reference: the record stores their addresses, and those of a
        // loop copy would dangle before LoadStats() reads them.
        for (auto& [slot, item] : row.items)
            record.equipment[slot] = &item;
        Property unit;
        unit.LoadStats(&record, 1);
        ExpectFitted(row.expected, *unit.GetStats(), row.name);
    }
}

// -25 gets a bonus of -2.5 and ends at -28, not -27; -35 with -3.5 ends at -39. Adding 0.5 and
// cutting the fraction would round such values the wrong way.
TEST(PropertyStats, HalvesBelowZeroRoundAwayFromZero)
{
    CharacterProperty record = BaseRecord();
    record.nearAttackMin = -25;
    record.nearAttackMax = -35;
    ItemData weapon = Item(5, 0, {{0, 100}});
    record.equipment[5] = &weapon;
    Property unit;
    unit.LoadStats(&record, 1);
    EXPECT_EQ(-28, unit.GetStats()->nearAttackMin);
    EXPECT_EQ(-39, unit.GetStats()->nearAttackMax);
}

TEST(PropertyStats, HitPointsStayBetweenZeroAndTheMaximum)
{
    Property unit;
    unit.SetHp(200, 150);
    struct Step {
        int amount;
        int expected;
    };
    // The amounts build on each other, starting at 150 of 200. Healing stops at 200 and damage at
    // 0, and the last step shows that reaching 0 through damage does not block later healing.
    const Step steps[] = {{30, 180}, {100, 200}, {-50, 150}, {-500, 0}, {20, 20}};
    for (const Step& step : steps)
        EXPECT_EQ(step.expected, unit.AddHp(step.amount)) << "after " << step.amount;
    EXPECT_EQ(20, unit.GetHp());

    // Marking the unit dead empties its hit points and makes AddHp() do nothing. Reviving it fills
    // them to the maximum of 200 and does not bring back the 20 it had before.
    unit.SetAlive(false);
    EXPECT_EQ(0, unit.GetHp());
    EXPECT_EQ(0, unit.AddHp(50));
    EXPECT_EQ(0, unit.GetHp());
    unit.SetAlive(true);
    EXPECT_EQ(200, unit.GetHp());
    EXPECT_TRUE(unit.IsAlive());

    unit.SetHpAndMax(70);
    EXPECT_EQ(70, unit.GetHp());
    EXPECT_EQ(70, unit.GetMaxHp());
}

// A null record is allowed. GetStats() then returns null, so callers have to test it, while the
// maximum still reads as 1 and can be divided by. The unit counts as alive with 0 hit points,
// because being alive is kept apart from them.
TEST(PropertyStats, WithoutARecordOnlyTheLevelIsKept)
{
    Property unit;
    EXPECT_EQ(0, unit.GetHp());
    EXPECT_EQ(1, unit.GetMaxHp());
    unit.LoadStats(nullptr, 4);
    EXPECT_EQ(4, unit.GetLevel());
    EXPECT_EQ(nullptr, unit.GetStats());
    EXPECT_EQ(0, unit.GetHp());
    EXPECT_EQ(1, unit.GetMaxHp());
    EXPECT_EQ(VtPoint(), unit.GetMoveSpeed());
    EXPECT_TRUE(unit.IsAlive());
}

// Reaches a maximum of 0 or less by three routes and expects one log line from each. Reading the
// maximum gives 1 and logs nothing more, since the line is counted after that read. Healing cannot
// lift such a unit above 0.
TEST(PropertyStats, AMaximumOfZeroIsLoggedOnceAndReadsAsOne)
{
    struct Row {
        std::string name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*set)(Property*);
        std::string logged;
    };
    const Row rows[] = {
        {"record",
         [](Property* unit) {
             CharacterProperty record = BaseRecord(17);
             record.hp = 0;
             // Without growth the maximum stays 0 at level 5 too. The record is gone when the
             // lambda returns, which works because the unit keeps its own copy.
             record.hpGrowth = 0;
             unit->LoadStats(&record, 5);
         },
         "unit 17 has a maximum of 0"},
        {"maximum and current", [](Property* unit) { unit->SetHp(0, 0); }, "unit 10000 has a maximum of 0"},
        {"both at once", [](Property* unit) { unit->SetHpAndMax(-3); }, "unit 10000 has a maximum of -3"},
    };
    for (const Row& row : rows) {
        // A new capture for each row, opened before the unit exists, so the count covers this row
        // alone.
        testsupport::LogCapture log;
        Property unit;
        row.set(&unit);
        EXPECT_EQ(1, unit.GetMaxHp()) << row.name;
        EXPECT_EQ(1u, log.Count()) << row.name;
        EXPECT_TRUE(log.Contains(row.logged)) << row.name;
        EXPECT_LE(unit.GetHp(), 0) << row.name;
        EXPECT_EQ(0, unit.AddHp(10)) << row.name;
    }
}

} // namespace
