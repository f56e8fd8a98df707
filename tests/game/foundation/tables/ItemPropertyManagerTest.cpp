/*
 * Checks how items are built and rolled: item properties and stage records go into shared
 * managers, a drop record turns them into a candidate list, and a roll picks from that list and
 * fills in grade, base value and options. Tests that need a fixed outcome replace the random
 * source with scripted values, which are used up in the order of the calls. The last group writes
 * whole drop files into a temporary folder and checks which items become candidates for a stage.
 * Properties and stages have to be added before the candidates are built from them.
 */
#include "game/foundation/tables/ItemPropertyManager.h"

#include "engine/platform/system/VtRand.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/tables/ItemDropFileRow.h"
#include "tests/support/tables/TableFixtureFile.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

constexpr int32_t kEveryGroup = ItemProperty::kEveryGroup;

ItemPropertyManager* Items()
{
    return ItemPropertyManager::GetInstance();
}

// Returns the record held by the manager, not the local one, so a test can still change it. The
// first add wins, so for a kind and index already present this is the earlier record.
ItemProperty* AddProperty(int kind, int index, int itemLevel = 1, int32_t groupMask = kEveryGroup)
{
    ItemProperty property;
    property.kind = kind;
    property.index = static_cast<int16_t>(index);
    property.itemLevel = static_cast<int16_t>(itemLevel);
    property.groupMask = groupMask;
    property.baseStat = 77;
    property.baseValue = 7;
    // Each option range lies in its own tens, so a rolled value shows which range it came from.
    property.optionRange1Minimum = 1;
    property.optionRange1Maximum = 5;
    property.optionRange2Minimum = 10;
    property.optionRange2Maximum = 15;
    property.optionRange3Minimum = 20;
    property.optionRange3Maximum = 25;
    property.optionRange4Minimum = 30;
    property.optionRange4Maximum = 35;
    std::strcpy(property.name, "blade");
    Items()->AddItemProperty(&property);
    return Items()->FindItemProperty(kind, index);
}

void AddStage(int world, int stage, int dropLevelMinimum, int dropLevelMaximum)
{
    StageRecord record;
    record.world = static_cast<uint8_t>(world);
    record.stage = static_cast<uint8_t>(stage);
    record.dropLevelMinimum = static_cast<int16_t>(dropLevelMinimum);
    record.dropLevelMaximum = static_cast<int16_t>(dropLevelMaximum);
    // These two values put the grade limits of a stage drop at 50 and 50 * 3 = 150.
    record.grade2Chance = 50;
    record.grade3Factor = 3;
    StageTable::GetInstance()->AddStage(&record);
}

// Replaces the game's rand() with the given values, in order.
void ScriptRand(std::vector<int> values)
{
    // The queue is shared because the source outlives this function, and copies of the lambda must
    // go on taking from the same sequence.
    auto queue = std::make_shared<std::deque<int>>(values.begin(), values.end());
    VtRand_SetSource([queue] {
        // A script that has run out yields 0, so a test that lists too few values continues with
        // zeros instead of stopping.
        const int value = queue->empty() ? 0 : queue->front();
        if (!queue->empty())
            queue->pop_front();
        return value;
    });
}

class ItemPropertyRandTest : public ::testing::Test {
  protected:
    // Takes the scripted source out again, so that it does not feed the rolls of later tests.
    void TearDown() override { VtRand_SetSource(nullptr); }
};

TEST(ItemPropertyTest, PropertiesAreKeyedByKindAndIndexAndTheFirstWins)
{
    AddProperty(2, 4, 10);
    ItemProperty again;
    again.kind = 2;
    again.index = 4;
    again.itemLevel = 99;
    EXPECT_EQ(0, Items()->AddItemProperty(&again));
    ItemProperty outside;
    // Kinds run from 0 to 6, so 7 and -1 are the nearest values on either side that must be
    // refused.
    outside.kind = 7;
    EXPECT_EQ(0, Items()->AddItemProperty(&outside));
    outside.kind = -1;
    EXPECT_EQ(0, Items()->AddItemProperty(&outside));

    ASSERT_NE(nullptr, Items()->FindItemProperty(2, 4));
    EXPECT_EQ(10, Items()->FindItemProperty(2, 4)->itemLevel);
    EXPECT_EQ(nullptr, Items()->FindItemProperty(7, 0));
    EXPECT_EQ(nullptr, Items()->FindItemProperty(2, 5));
}

TEST(ItemPropertyTest, BuiltItemTakesThePropertyAndScalesItsBaseValueByGrade)
{
    AddProperty(0, 1);
    // With a base value of 7, grade 2 gives 7 * 1.5 = 10.5, stored as 10, and grade 3 gives 14. A
    // grade outside 1 to 3 still builds the item, but with a base value of 0.
    const std::map<int, int> baseValueByGrade = {{1, 7}, {2, 10}, {3, 14}, {0, 0}, {4, 0}};
    for (const auto& [grade, baseValue] : baseValueByGrade) {
        ItemData item;
        ASSERT_TRUE(Items()->GetIemProperty(&item, 123, 0, 1, grade, 0, 0, 0, 0, 300, 70000));
        EXPECT_EQ(baseValue, item.baseValue) << "grade " << grade;
        EXPECT_EQ(grade, item.grade);
        EXPECT_EQ(123, item.databaseSequenceNumber);
        EXPECT_EQ(-1, item.bagSlot);
        EXPECT_EQ(-1, item.wornBy);
        // The passed values are too large for their fields and keep just their low bits: 300 - 256
        // = 44 and 70000 - 65536 = 4464.
        EXPECT_EQ(44, item.upgradeCount);
        EXPECT_EQ(4464, item.upgradeValue);
        EXPECT_EQ(0, item.upgradeLimit);
        EXPECT_EQ(kEveryGroup, item.groupMask);
        EXPECT_STREQ("blade", item.name);
    }
}

TEST(ItemPropertyTest, StatSlotsArePlacedByKind)
{
    // Each row names the slot for the base stat and for options of type 1, 3 and 4. Kind 5 uses
    // the slots of kind 0, and kind 6 those of kind 2.
    const struct {
        int kind;
        int main, option1, option3, option4;
    } placements[] = {
        {0, 0, 1, 4, 5},   {1, 7, 8, 9, 10}, {2, 7, 8, 11, 12}, {3, 7, 8, 13, 6},
        {4, 2, 3, 14, 15}, {5, 0, 1, 4, 5},  {6, 7, 8, 11, 12},
    };
    for (const auto& p : placements) {
        AddProperty(p.kind, 0);
        ItemData withType3;
        ItemData withType4;
        ItemData withType2;
        ASSERT_TRUE(Items()->GetIemProperty(&withType3, 1, p.kind, 0, 3, 1, 3, 11, 33, 0, 0));
        ASSERT_TRUE(Items()->GetIemProperty(&withType4, 1, p.kind, 0, 3, 1, 4, 11, 44, 0, 0));
        // The first option has type 2 here, which has no slot in any kind: its 11 must not appear,
        // and the base stat is the only entry.
        ASSERT_TRUE(Items()->GetIemProperty(&withType2, 1, p.kind, 0, 2, 2, 0, 11, 0, 0, 0));

        int16_t expected3[ItemData::kStatSlots] = {};
        expected3[p.main] = 77;
        expected3[p.option1] = 11;
        expected3[p.option3] = 33;
        int16_t expected4[ItemData::kStatSlots] = {};
        expected4[p.main] = 77;
        expected4[p.option1] = 11;
        expected4[p.option4] = 44;
        int16_t expected2[ItemData::kStatSlots] = {};
        expected2[p.main] = 77;
        for (int slot = 0; slot < ItemData::kStatSlots; ++slot) {
            EXPECT_EQ(expected3[slot], withType3.statSlots[slot]) << "kind " << p.kind << " slot " << slot;
            EXPECT_EQ(expected4[slot], withType4.statSlots[slot]) << "kind " << p.kind << " slot " << slot;
            EXPECT_EQ(expected2[slot], withType2.statSlots[slot]) << "kind " << p.kind << " slot " << slot;
        }
    }
}

TEST(ItemPropertyTest, UnknownPropertyLogsAndLeavesTheItemUntouched)
{
    LogCapture log;
    ItemData item;
    // Grade and name are filled with marker values first, so that a failed build that wrote part
    // of the item would be noticed.
    item.grade = 9;
    std::strcpy(item.name, "kept");
    EXPECT_FALSE(Items()->GetIemProperty(&item, 1, 3, 9, 1, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(log.Contains("ERROR : GetIemProperty 3, 9"));
    EXPECT_EQ(9, item.grade);
    EXPECT_STREQ("kept", item.name);
}

TEST(ItemPropertyTest, OptionMaskCombinesBothOptions)
{
    // Types 1 and 2 share the lowest bit, type 3 gives 4 and type 4 gives 8, so 1 with 4 makes 9
    // and 2 with 3 makes 5. A type of 0 or 200 adds nothing.
    const struct {
        int option1Type, option2Type, mask;
    } cases[] = {{1, 4, 9}, {2, 0, 1}, {0, 3, 4}, {0, 0, 0}, {2, 3, 5}, {1, 200, 1}};
    for (const auto& c : cases) {
        ItemData item;
        item.option1Type = static_cast<uint8_t>(c.option1Type);
        item.option2Type = static_cast<uint8_t>(c.option2Type);
        EXPECT_EQ(c.mask, Items()->GetOptionMask(&item)) << c.option1Type << ", " << c.option2Type;
    }
}

TEST(ItemPropertyTest, EmptyCandidateListLogsAndFails)
{
    LogCapture log;
    ItemData item;
    // No candidates have been built at this point; the 3 and 4 passed here come back as the limits
    // in the log line.
    EXPECT_FALSE(Items()->MakeRandomItem(&item, 2, 3, 4));
    EXPECT_TRUE(log.Contains("ERROR : [  3 ]Min [ 4 ]Max"));
}

TEST(ItemPropertyTest, PrefixTierFollowsTheOptionSpreadAndGrade)
{
    // The spread is high minus low, divided by the value, so a value of 0 needs its own path.
    // Kinds 5 and 6 and types 0 and 5 give no text at all, whereas an empty adjective still brings
    // its trailing space.
    const struct {
        int kind, grade, type, value, low, high;
        const char* prefix;
    } cases[] = {
        {0, 2, 1, 10, 5, 9, "강력한 "},                             // (9 - 5) / 10 = 0.4: tier 2
        {0, 3, 1, 10, 5, 9, "강력하고 "},                           // tier 3
        {0, 2, 1, 10, 5, 8, "강한 "},                               // 0.3: tier 0
        {0, 2, 1, 5, 5, 9, "강대한 "},                              // 0.8: tier 4
        {0, 3, 1, 0, 5, 9, "강하고 "},                              // no value: tier 0, + 1
        {4, 3, 3, 1, 0, 9, "축복받은 "},  {1, 1, 2, 10, 5, 9, " "}, // an empty adjective
        {5, 2, 1, 10, 5, 9, ""},          {6, 2, 1, 10, 5, 9, ""},  {0, 2, 0, 10, 5, 9, ""}, {0, 2, 5, 10, 5, 9, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.prefix, Items()->GetItemPrefix(c.kind, c.grade, c.type, c.value, c.low, c.high))
            << c.kind << "/" << c.grade << "/" << c.type << "/" << c.value;
}

TEST_F(ItemPropertyRandTest, KindFiveCandidateRollsGradeOneWithoutOptions)
{
    AddProperty(5, 0, 1, 1);
    // The stage levels 50 to 60 exclude the level 1 item, so it can enter only through the drop
    // record.
    AddStage(0, 0, 50, 60);
    // After the world and stage bytes come pairs of 16-bit values, low byte first: 1, 0, 5, 0 is
    // the level range 1 to 5. The item's mask has bit 0 set, which ties it to this first pair.
    const uint8_t record[50] = {0, 0, 1, 0, 5, 0};
    ASSERT_TRUE(Items()->ItemRandomDropDataParse(record, 0, 0));
    ASSERT_EQ(1u, Items()->GetDropCandidates().size());

    // The 0 picks the candidate. The ones that follow would select option type 2 if options were
    // rolled, so the zero types below show that they are not.
    ScriptRand({0, 1, 1, 1, 1});
    ItemData item;
    ASSERT_TRUE(Items()->MakeRandomItem(&item, 3, 0, 0));
    EXPECT_EQ(5, item.kind);
    // Grade 3 was asked for, but kind 5 falls back to grade 1; the base value of 7 confirms it,
    // since grade 3 would give 14.
    EXPECT_EQ(1, item.grade);
    EXPECT_EQ(7, item.baseValue);
    EXPECT_EQ(0, item.option1Type);
    EXPECT_EQ(0, item.option2Type);
    EXPECT_EQ(-1, item.databaseSequenceNumber);
}

TEST_F(ItemPropertyRandTest, RollsOptionsFromTheirRanges)
{
    ItemProperty* property = AddProperty(0, 0, 1);
    // The bounds are swapped on purpose: the roll must still start from the lower one, so 30 + 9 %
    // 6 gives 33.
    property->optionRange4Minimum = 35;
    property->optionRange4Maximum = 30;
    AddStage(0, 0, 1, 1);
    // An all-zero record means world 0, stage 0 and no used pairs, so the item gets in by the
    // stage's level range alone.
    const uint8_t record[50] = {};
    ASSERT_TRUE(Items()->ItemRandomDropDataParse(record, 0, 0));

    // pick, option 1 type (1 + 1 = 2), its value, option 2 type (3 + 1 = 4), its value
    ScriptRand({0, 1, 7, 1, 9});
    ItemData item;
    ASSERT_TRUE(Items()->MakeRandomItem(&item, 3, 0, 0));
    EXPECT_EQ(3, item.grade);
    EXPECT_EQ(2, item.option1Type);
    EXPECT_EQ(10 + 7 % 6, item.option1Value);
    EXPECT_EQ(4, item.option2Type);
    EXPECT_EQ(30 + 9 % 6, item.option2Value);
}

TEST(ItemPropertyTest, RandomFirstOptionTypeSplitsEvenly)
{
    AddProperty(1, 0, 1);
    AddStage(0, 0, 1, 1);
    const uint8_t record[50] = {};
    ASSERT_TRUE(Items()->ItemRandomDropDataParse(record, 0, 0));
    // This test runs the real generator from a fixed seed instead of a script, which is why it
    // does not need the fixture that restores the source.
    VtRand_Seed(12345);

    int counts[3] = {};
    for (int roll = 0; roll < 1000; ++roll) {
        ItemData item;
        ASSERT_TRUE(Items()->MakeRandomItem(&item, 2, 0, 0));
        ASSERT_TRUE(item.option1Type == 1 || item.option1Type == 2);
        ++counts[item.option1Type];
        // Grade 2 carries a single option; the second one appears only with grade 3.
        EXPECT_EQ(0, item.option2Type);
    }
    // An even split of 1000 rolls has a standard deviation of about 16, so a margin of 100
    // tolerates chance but not a biased choice.
    EXPECT_GE(counts[1], 400);
    EXPECT_LE(counts[1], 600);
    EXPECT_GE(counts[2], 400);
    EXPECT_LE(counts[2], 600);
}

TEST_F(ItemPropertyRandTest, RandomRangeStaysAboveTheMinimum)
{
    // The result is minimum + 1 + rand % (maximum - minimum), so the minimum itself does not come
    // up: for 5 to 10, rand 4 gives 10 and rand 5 wraps to 6. Equal bounds return that value, as
    // the modulus would be zero, and reversed bounds are swapped.
    const struct {
        int16_t minimum, maximum;
        int rand;
        int expected;
    } cases[] = {
        {5, 10, 0, 6}, {5, 10, 4, 10}, {5, 10, 5, 6}, {5, 10, 1999, 10}, {5, 5, 3, 5}, {10, 5, 0, 6}, {10, 5, 4, 10},
    };
    for (const auto& c : cases) {
        ScriptRand({c.rand});
        EXPECT_EQ(c.expected, Items()->RandomRange(c.minimum, c.maximum))
            << c.minimum << ".." << c.maximum << " rand " << c.rand;
    }
}

TEST_F(ItemPropertyRandTest, StageDropGradeFollowsTheStageChances)
{
    AddStage(0, 0, 1, 5);
    // The roll is taken modulo 1000: below 50 is grade 2, from there to 149 grade 3 and the rest
    // grade 1, so 1049 counts as 49.
    const std::map<int, int> gradeByRoll = {{0, 2}, {49, 2}, {50, 3}, {149, 3}, {150, 1}, {999, 1}, {1049, 2}};
    for (const auto& [roll, grade] : gradeByRoll) {
        ScriptRand({roll});
        EXPECT_EQ(grade, Items()->RollStageDropGrade(0, 0)) << "r " << roll;
    }
    ScriptRand({0});
    // Stage 9 was not added. A roll of 0 would give grade 2 on a known stage, so grade 1 is the
    // fallback.
    EXPECT_EQ(1, Items()->RollStageDropGrade(0, 9));
}

TEST_F(ItemPropertyRandTest, GradeRollsFavourTheBetterPurchase)
{
    // The cases are the two sides of each limit: the better purchase splits at 100 and has no
    // grade 1 here, the other one splits at 30 and 270.
    const struct {
        bool better;
        int roll, grade;
    } cases[] = {{true, 99, 3}, {true, 100, 2}, {false, 29, 3}, {false, 30, 2}, {false, 269, 2}, {false, 270, 1}};
    for (const auto& c : cases) {
        ScriptRand({c.roll});
        EXPECT_EQ(c.grade, Items()->RollGrade(c.better)) << c.better << " r " << c.roll;
    }
}

class ItemPropertyDropTest : public TempHomeTest {
  protected:
    void SetUp() override { UserDataManager::Initialize(); }

    // Pairs that are not listed keep the row's defaults. The position in the list matters, since
    // pair j belongs to bit j of an item's group mask.
    static ItemDropFileRow Drop(int world, int stage, std::vector<std::pair<int, int>> pairs = {})
    {
        ItemDropFileRow row;
        row.world = static_cast<uint8_t>(world);
        row.stage = static_cast<uint8_t>(stage);
        for (size_t j = 0; j < pairs.size(); ++j) {
            row.pairs[j][0] = static_cast<uint16_t>(pairs[j].first);
            row.pairs[j][1] = static_cast<uint16_t>(pairs[j].second);
        }
        return row;
    }

    void Write(const TableFixtureFile& file) const
    {
        std::string error;
        ASSERT_TRUE(file.WriteInto(SaveFolder(), &error)) << error;
    }

    void WriteDrops(const std::vector<ItemDropFileRow>& rows) const
    {
        TableFixtureFile file = TableFixtureFile::Of<ItemDropFileRow>();
        for (const ItemDropFileRow& row : rows)
            file.Add(row);
        Write(file);
    }

    // Copies the list as pointers to const, so the tests compare both the identity and the order
    // of the stored properties.
    static std::vector<const ItemProperty*> Candidates()
    {
        const auto& candidates = Items()->GetDropCandidates();
        return {candidates.begin(), candidates.end()};
    }
};

TEST_F(ItemPropertyDropTest, UnusedPairsGiveOnlyEveryHeroItemsInTheStageLevels)
{
    AddStage(1, 2, 3, 5);
    // Levels 3 and 5 are the two ends of the stage's range, which includes both; the kind 1 item
    // at level 6 is just outside.
    const ItemProperty* inRange = AddProperty(0, 0, 3);
    const ItemProperty* top = AddProperty(4, 0, 5);
    AddProperty(1, 0, 6);
    // These three have a fitting level but carry a single group bit, so the stage's range does not
    // let them in.
    AddProperty(2, 0, 4, 1);
    AddProperty(5, 0, 4, 1);
    AddProperty(6, 0, 4, 1);
    // The first row belongs to another stage and must be skipped. In the second, each pair has one
    // bound of zero, which makes it unused; if 0 to 9 counted, the kind 5 item of level 4 would
    // enter.
    WriteDrops({Drop(1, 1, {{1, 9}}), Drop(1, 2, {{0, 9}, {4, 0}})});

    Items()->LoadDropCandidates(1, 2);

    EXPECT_EQ((std::vector<const ItemProperty*>{inRange, top}), Candidates());
}

TEST_F(ItemPropertyDropTest, KindFiveEntersByGroupBitAndPairOnce)
{
    AddStage(0, 0, 1, 5);
    const ItemProperty* everywhere = AddProperty(5, 0, 2);
    // Level 12 lies in both pair 0 (1 to 20) and pair 1 (10 to 15), and both bits are set, yet the
    // item may be listed just once.
    const ItemProperty* groups01 = AddProperty(5, 1, 12, 0b11);
    const ItemProperty* group2 = AddProperty(5, 2, 30, 0b100);
    // This item has a fitting level but asks for pair 3, which is unused; the next one has the bit
    // for pair 0, but its level 40 is outside 1 to 20.
    AddProperty(5, 3, 12, 0b1000);
    AddProperty(5, 4, 40, 0b1);
    WriteDrops({Drop(0, 0, {{1, 20}, {10, 15}, {30, 30}})});

    Items()->LoadDropCandidates(0, 0);

    EXPECT_EQ((std::vector<const ItemProperty*>{everywhere, groups01, group2}), Candidates());
}

TEST_F(ItemPropertyDropTest, KindSixEntersByTheSpanOfTheUsedPairs)
{
    AddStage(0, 0, 1, 1);
    AddProperty(6, 0, 1, 0);
    // Level 5 lies in neither used pair, only in the gap between them. It enters because kind 6 is
    // checked against the span from the lowest to the highest used bound, here 3 to 9.
    const ItemProperty* between = AddProperty(6, 1, 5, 0);
    const ItemProperty* upper = AddProperty(6, 2, 9, 0);
    AddProperty(6, 3, 10, 0);
    AddProperty(6, 4, 2, 0);
    // The unused pair in the middle must not pull the lower end of the span down to 0, or the
    // items of level 1 and 2 would enter too.
    WriteDrops({Drop(0, 0, {{3, 4}, {0, 0}, {8, 9}})});

    Items()->LoadDropCandidates(0, 0);

    EXPECT_EQ((std::vector<const ItemProperty*>{between, upper}), Candidates());
}

TEST_F(ItemPropertyDropTest, RecordForAMissingStageLogsAndAddsNone)
{
    AddProperty(0, 0, 1);
    // The drop file does hold a row for this stage, but no stage record was added, so there is no
    // level range to work with.
    WriteDrops({Drop(7, 7, {{1, 1}})});
    LogCapture log;

    Items()->LoadDropCandidates(7, 7);

    EXPECT_TRUE(Candidates().empty());
    EXPECT_TRUE(log.Contains("ItemPropertyManager::ItemRandomDropDataParse failed... [ 7 ][ 7 ]"));
}

TEST_F(ItemPropertyDropTest, TruncatedFileIsReadUpToItsLastCompleteRecord)
{
    AddStage(0, 0, 1, 1);
    AddStage(0, 1, 1, 1);
    AddProperty(0, 0, 1);
    TableFixtureFile file = TableFixtureFile::Of<ItemDropFileRow>();
    file.Add(Drop(0, 0));
    file.Add(Drop(0, 1));
    // Keeps the 4-byte count, the first 82-byte row and 60 bytes of the second, so the count still
    // says 2 while just one row is complete.
    file.TruncateAt(4 + 82 + 60);
    Write(file);
    LogCapture log;

    Items()->LoadDropCandidates(0, 1);
    EXPECT_TRUE(Candidates().empty());
    EXPECT_TRUE(log.Contains("ItemPropertyManager : bin/itemdrop.bin holds 1 of 2 records"));

    // The row in front of the cut can still be used, so the stage it describes gets its candidate.
    Items()->LoadDropCandidates(0, 0);
    EXPECT_EQ(1u, Candidates().size());
}

TEST_F(ItemPropertyDropTest, MissingFileOrHugeCountLeavesNoCandidates)
{
    AddStage(0, 0, 1, 1);
    AddProperty(0, 0, 1);
    Items()->LoadDropCandidates(0, 0);
    EXPECT_TRUE(Candidates().empty());

    TableFixtureFile file = TableFixtureFile::Of<ItemDropFileRow>();
    // The wanted row comes second, behind one for another stage, and the item fits the stage's
    // levels, so reading rows despite the bad count would produce a candidate.
    file.Add(Drop(3, 3));
    file.Add(Drop(0, 0));
    // Read as an unsigned 32-bit number, -5 would be 4294967291 rows, far more than the two in the
    // file.
    file.SetDeclaredCount(-5);
    Write(file);
    Items()->LoadDropCandidates(0, 0);
    EXPECT_TRUE(Candidates().empty());
}

} // namespace
