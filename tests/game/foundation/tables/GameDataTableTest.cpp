/*
 * Exercises the shared in-memory game tables: records are added through one accessor, read back by
 * key, and checked for what a second add, a bad key or a release does to them. The first tests
 * fill the tables from small record builders and need no files. The fixture at the end writes a
 * slot floor file into a temporary save folder, sets up the player's skills and cleared stages,
 * and then has the table verify the file or apply it to that player data. Several checks expect
 * untouched slots, so they rely on tables that nothing has filled beforehand.
 */
#include "game/foundation/tables/GameDataTable.h"

#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/player/WorldBuyRecord.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/EnemyCostume.h"
#include "game/foundation/tables/GameTextRecord.h"
#include "game/foundation/tables/LevelUpRow.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/tables/SlotFloorFileRow.h"
#include "tests/support/tables/TableFixtureFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace testsupport;

namespace {

GameDataTable* Table()
{
    return GameDataTable::GetInstance();
}

// The name is copied with strcpy, so it has to fit the record's array together with its
// terminator, and the id has to fit sixteen bits.
CharacterProperty Character(int id, const char* name)
{
    CharacterProperty character;
    character.id = static_cast<int16_t>(id);
    std::strcpy(character.name, name);
    return character;
}

LevelUpRow LevelUp(int key, int16_t basePrice)
{
    LevelUpRow row;
    row.key = static_cast<uint8_t>(key);
    row.basePrice = basePrice;
    return row;
}

EnemyCostume Costume(int character, int costume, int firstSymbol)
{
    EnemyCostume record;
    record.character = static_cast<uint8_t>(character);
    record.costume = costume;
    record.firstSymbol = firstSymbol;
    return record;
}

SkillProperty Skill(int id, int16_t basePower)
{
    SkillProperty skill;
    skill.id = id;
    skill.basePower = basePower;
    return skill;
}

} // namespace

TEST(GameDataTableTest, CharactersAreKeptByIdAndReplacedWhole)
{
    const CharacterProperty first = Character(30, "hero");
    EXPECT_EQ(1, Table()->AddCharacter(&first));
    CharacterProperty second = Character(30, "new hero");
    // Changing a second field shows that the new record replaces the old one as a whole, not just
    // its name.
    second.baseMaximumLevel = 40;
    Table()->AddCharacter(&second);

    const CharacterProperty* found = Table()->FindCharacter(30);
    ASSERT_NE(nullptr, found);
    EXPECT_STREQ("new hero", found->name);
    EXPECT_EQ(40, found->baseMaximumLevel);
    EXPECT_EQ(nullptr, Table()->FindCharacter(31));
}

TEST(GameDataTableTest, SkillSlotsAcceptOnlyIdsZeroToTen)
{
    // Id 10 is the last slot that accepts a skill and 11 the first one past it; a refused add
    // returns 0.
    const SkillProperty ten = Skill(10, 7);
    EXPECT_EQ(1, Table()->SetSkill(&ten));
    const SkillProperty eleven = Skill(11, 99);
    EXPECT_EQ(0, Table()->SetSkill(&eleven));

    EXPECT_EQ(nullptr, Table()->GetSkill(11));
    EXPECT_EQ(nullptr, Table()->GetSkill(-1));
    ASSERT_NE(nullptr, Table()->GetSkill(10));
    EXPECT_EQ(7, Table()->GetSkill(10)->basePower);
    // Slots that were not set still exist with a base power of zero, so a lookup in range gives a
    // record and not null. The loop also shows that the refused skill did not land in another
    // slot.
    for (int id = 0; id < 10; ++id)
        EXPECT_EQ(0, Table()->GetSkill(id)->basePower) << id;
}

TEST(GameDataTableTest, LevelUpRowWithAnExistingKeyKeepsItsPlaceAndLink)
{
    for (int key = 0; key < 3; ++key) {
        const LevelUpRow row = LevelUp(key, 100);
        Table()->AddLevelUpRow(&row);
    }
    // The pointer is taken before the second add because the update has to write into this same
    // row; removing and appending it again would move key 1 behind key 2.
    LevelUpRow* middle = Table()->GetLevelUpRow(1);
    const LevelUpRow replacement = LevelUp(1, 555);
    Table()->AddLevelUpRow(&replacement);

    EXPECT_EQ(middle, Table()->GetLevelUpRow(1));
    EXPECT_EQ(555, middle->basePrice);
    // The replacement row has a link field of its own, which must not overwrite the stored one:
    // the chain stays 0, 1, 2, null.
    EXPECT_EQ(Table()->GetLevelUpRow(2), middle->next);
    EXPECT_EQ(middle, Table()->GetLevelUpRow(0)->next);
    EXPECT_EQ(nullptr, Table()->GetLevelUpRow(2)->next);
    EXPECT_EQ(nullptr, Table()->GetLevelUpRow(3));
}

TEST(GameDataTableTest, CostumesMatchOnTheEightBitCharacter)
{
    const EnemyCostume first = Costume(12, 1, 5);
    Table()->AddEnemyCostume(&first);
    const EnemyCostume update = Costume(12, 1, 9);
    Table()->AddEnemyCostume(&update);

    // 12 + 256 is 268, whose low eight bits are 12, so both lookups must end at the same record.
    EnemyCostume* found = Table()->FindEnemyCostume(12 + 256, 1);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(found, Table()->FindEnemyCostume(12, 1));
    EXPECT_EQ(9, found->firstSymbol);
    EXPECT_EQ(nullptr, Table()->FindEnemyCostume(12, 2));
}

TEST(GameDataTableTest, GameTextsAreCutAndUpdatedById)
{
    // Both strings are longer than the record holds: the name is cut from 40 to 30 characters and
    // the text from 600 to 510.
    Table()->SetGameText(3, std::string(40, 'n').c_str(), std::string(600, 't').c_str());
    GameTextRecord* record = Table()->FindGameText(3);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(std::string(30, 'n'), record->name);
    EXPECT_EQ(std::string(510, 't'), record->text);

    // The short strings go over the long ones in the same record, so each needs its own
    // terminator; without it the old letters would still follow "cat".
    Table()->SetGameText(3, "cat", "purrs");
    EXPECT_EQ(record, Table()->FindGameText(3));
    EXPECT_STREQ("cat", record->name);
    EXPECT_STREQ("purrs", record->text);
    EXPECT_EQ(nullptr, Table()->FindGameText(4));
}

TEST(GameDataTableTest, InitializeRegistersTheSpriteFileList)
{
    Table()->Initialize();
    // The cases sit at the ends of the numbered runs. A background's number is its id minus 1 (20
    // gives 19), a world map's is id minus 21 (60 gives 39), a character's is id minus 70 (120
    // gives 50) and a numbered lobby's is id minus 130 (150 gives 20). Ids 121 to 123 share one
    // name, and the null rows are ids with no file.
    const struct {
        int id;
        const char* name;
    } cases[] = {
        {0, "base1.vt"},        {1, "background0.vt"},   {20, "background19.vt"}, {21, "worldmap_0.vt"},
        {60, "worldmap_39.vt"}, {61, "worldmapicon.vt"}, {70, "character_00.vt"}, {120, "character_50.vt"},
        {121, "animal.vt"},     {122, "animal.vt"},      {123, "animal.vt"},      {131, "lobby.vt"},
        {132, "lobby_2.vt"},    {150, "lobby_20.vt"},    {152, "ingameui.vt"},    {160, "ui1.vt"},
        {198, "Particle.vt"},   {201, "skill_icon.vt"},  {208, "animal2.vt"},     {62, nullptr},
        {69, nullptr},          {124, nullptr},          {130, nullptr},          {151, nullptr},
        {209, nullptr},         {-1, nullptr},
    };
    for (const auto& c : cases) {
        const char* name = Table()->GetSpriteFileName(c.id);
        if (c.name)
            EXPECT_STREQ(c.name, name) << c.id;
        else
            EXPECT_EQ(nullptr, name) << c.id;
    }

    // A taken id refuses the new name and keeps the old one, while 62 is a gap in the list and can
    // still be filled.
    EXPECT_FALSE(Table()->RegisterSpriteFile(0, "other.vt"));
    EXPECT_STREQ("base1.vt", Table()->GetSpriteFileName(0));
    EXPECT_TRUE(Table()->RegisterSpriteFile(62, "extra.vt"));
}

TEST(GameDataTableTest, WorldPurchasesAreLinkedInOrder)
{
    auto records = std::make_unique<WorldBuyRecord[]>(3);
    records[2].value1 = 7;
    // The array is moved into the table, so from here on the records are reached through the
    // table's pointer.
    Table()->SetWorldBuyRecords(std::move(records), 3);
    WorldBuyRecord* first = Table()->GetWorldBuyRecords();
    ASSERT_NE(nullptr, first);
    // These are ASSERTs because the lines below follow the links and would dereference null if one
    // were missing.
    ASSERT_EQ(first + 1, first->next);
    ASSERT_EQ(first + 2, first->next->next);
    EXPECT_EQ(7, first->next->next->value1);
    EXPECT_EQ(nullptr, first->next->next->next);
}

TEST(GameDataTableTest, ReleaseKeepsCostumesAndTexts)
{
    Table()->Initialize();
    const CharacterProperty hero = Character(30, "hero");
    Table()->AddCharacter(&hero);
    const SkillProperty skill = Skill(2, 5);
    Table()->SetSkill(&skill);
    const LevelUpRow row = LevelUp(0, 1);
    Table()->AddLevelUpRow(&row);
    Table()->SetWorldBuyRecords(std::make_unique<WorldBuyRecord[]>(1), 1);
    const EnemyCostume costume = Costume(13, 0, 1);
    Table()->AddEnemyCostume(&costume);
    Table()->SetGameText(1, "pet", "text");

    EXPECT_EQ(0, Table()->Release());

    EXPECT_EQ(nullptr, Table()->FindCharacter(30));
    EXPECT_EQ(nullptr, Table()->GetSpriteFileName(0));
    // A released skill slot is reset but still there, unlike the characters and rows, whose
    // lookups turn to null.
    EXPECT_EQ(0, Table()->GetSkill(2)->basePower);
    EXPECT_EQ(nullptr, Table()->GetLevelUpRow(0));
    EXPECT_EQ(nullptr, Table()->GetWorldBuyRecords());
    EXPECT_NE(nullptr, Table()->FindEnemyCostume(13, 0));
    EXPECT_NE(nullptr, Table()->FindGameText(1));
}

namespace {

class GameDataTableSlotTest : public TempHomeTest {
  protected:
    void SetUp() override { UserDataManager::Initialize(); }

    // Gives every entry of the row the same minimum; a test that needs different minimums
    // overwrites single entries afterwards.
    static SlotFloorFileRow Floor(int world, int stageBit, uint16_t level)
    {
        SlotFloorFileRow row;
        row.world = static_cast<uint8_t>(world);
        row.stageBit = static_cast<uint8_t>(stageBit);
        for (uint16_t& minimum : row.minimumLevels)
            minimum = level;
        return row;
    }

    // A failed ASSERT leaves just this helper, so the test is marked as failed but its body keeps
    // running.
    void Write(const TableFixtureFile& file) const
    {
        std::string error;
        ASSERT_TRUE(file.WriteInto(SaveFolder(), &error)) << error;
    }

    static void GiveSkill(int index, bool owned, int level)
    {
        SkillSlot* skill = UserDataManager::GetInstance()->GetSkill(index);
        skill->owned = owned ? 1 : 0;
        skill->level = level;
    }

    static int SkillLevel(int index) { return UserDataManager::GetInstance()->GetSkill(index)->level; }
};

TEST_F(GameDataTableSlotTest, ApplyRaisesOwnedSkillsOfClearedStagesOnly)
{
    TableFixtureFile file = TableFixtureFile::Of<SlotFloorFileRow>();
    SlotFloorFileRow cleared = Floor(0, 3, 0);
    cleared.minimumLevels[0] = 5;
    cleared.minimumLevels[1] = 5;
    cleared.minimumLevels[2] = 5;
    file.Add(cleared);
    // None of these three rows may apply: world 1 is not cleared, and 64 and 255 are no valid bits
    // of a 64-bit mask. Their level 9 would show up in the results below.
    file.Add(Floor(1, 0, 9));
    file.Add(Floor(0, 64, 9));
    file.Add(Floor(0, 255, 9));
    Write(file);
    UserDataManager::GetInstance()->SetWorldClearBit(0, 3);
    // Bit 0 is set on purpose. A shift count of 64 reduced modulo 64 becomes 0, which would make
    // the row with stage bit 64 look cleared and lift skill 0 to 9.
    UserDataManager::GetInstance()->SetWorldClearBit(0, 0);
    GiveSkill(0, true, 3);
    GiveSkill(1, true, 7);
    GiveSkill(2, false, 1);

    EXPECT_TRUE(Table()->LoadSlotTable(true));

    // The row sets a floor, not a level: 3 rises to 5, 7 is already above it and stays, and the
    // skill that is not owned keeps 1.
    EXPECT_EQ(5, SkillLevel(0));
    EXPECT_EQ(7, SkillLevel(1));
    EXPECT_EQ(1, SkillLevel(2));
}

TEST_F(GameDataTableSlotTest, VerificationAcceptsOnlyAMatchingWellFormedFile)
{
    EXPECT_FALSE(Table()->LoadSlotTable(false)) << "missing file";

    TableFixtureFile good = TableFixtureFile::Of<SlotFloorFileRow>();
    good.Add(Floor(0, 0, 1));
    // Reserved bytes may hold anything as long as the trailer agrees with the file.
    good.FillReserved(0xFF);
    Write(good);
    EXPECT_TRUE(Table()->LoadSlotTable(false));

    TableFixtureFile badTrailer = good;
    badTrailer.ShiftTrailer(1);
    Write(badTrailer);
    EXPECT_FALSE(Table()->LoadSlotTable(false));

    // A file without rows is refused even though its trailer is zero as well.
    TableFixtureFile empty = TableFixtureFile::Of<SlotFloorFileRow>();
    empty.SetTrailer(0);
    Write(empty);
    EXPECT_FALSE(Table()->LoadSlotTable(false));

    TableFixtureFile negative = good;
    negative.SetDeclaredCount(-1);
    Write(negative);
    EXPECT_FALSE(Table()->LoadSlotTable(false));
}

TEST_F(GameDataTableSlotTest, CountBeyondTheFileIsRejectedBeforeAnyRowApplies)
{
    TableFixtureFile file = TableFixtureFile::Of<SlotFloorFileRow>();
    file.Add(Floor(0, 0, 5));
    // The file is a 4-byte count, one 54-byte row and a 4-byte trailer, 62 bytes in all. 40000000
    // rows of 54 bytes make 2160000000, which is above the signed 32-bit limit of 2147483647, so a
    // size check in that width could overflow and accept the count.
    file.SetDeclaredCount(40000000);
    Write(file);
    UserDataManager::GetInstance()->SetWorldClearBit(0, 0);
    GiveSkill(0, true, 1);
    LogCapture log;

    EXPECT_FALSE(Table()->LoadSlotTable(false));
    EXPECT_FALSE(Table()->LoadSlotTable(true));
    // The stage is cleared and the skill is owned, so the level would be 5 if the one real row had
    // been applied before the count was checked.
    EXPECT_EQ(1, SkillLevel(0));
    EXPECT_TRUE(log.Contains("SkillLevelFloorTable : /bin/slt.bin count 40000000 does not fit its 62 bytes"));
}

} // namespace
