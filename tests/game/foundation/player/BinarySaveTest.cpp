/*
 * Checks the player's binary save file from both directions. PlayerSaveWriter builds the same
 * format independently, so what SaveDataFile writes can be compared byte for byte, and crafted or
 * damaged files can be fed to LoadDataFile. The fixture fixes the clock and sets an own social
 * user, whose id names the file, because the date stamp and the path depend on them. Rejection
 * tests fill the player first and then confirm that a bad file changed nothing.
 */
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "port/core/Clock.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/FullDisk.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/player/PlayerSaveWriter.h"
#include "tests/support/player/PlayerStateBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

using testsupport::PlayerSaveWriter;
using testsupport::PlayerStateBuilder;

constexpr const char* kBinaryUserId = "u1234";
// 2026-03-10 08:30:15.75 UTC.
constexpr double kSavedAt = 1773131415.75;

class BinarySave : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        // The clock is fixed before the player is initialized, so nothing in the test sees the
        // real time.
        SetNow(kSavedAt);
        UserDataManager::Initialize();
        testsupport::SetOwnSocialUser(kBinaryUserId, -1);
    }
    // The time source is global to the process, so the fake one is taken out again after the test.
    void TearDown() override { port::Clock::SetRealTimeSource(nullptr); }

    static void SetNow(double seconds)
    {
        // The lambda holds its own copy of the time because it is called long after SetNow has
        // returned.
        port::Clock::SetRealTimeSource([seconds] { return seconds; });
    }
    static UserDataManager* Player() { return UserDataManager::GetInstance(); }
    std::string FilePath() const { return PlayerSaveWriter::PathFor(SaveFolder(), kBinaryUserId); }
    bool FileExists() const { return std::filesystem::exists(FilePath()); }
    std::string FileBytes() const
    {
        std::string bytes;
        // The read result is not checked here; callers compare the bytes or their size and so
        // notice a missing file.
        testsupport::TestRoots::ReadFile(FilePath(), &bytes);
        return bytes;
    }
    // The writer's date for kSavedAt.
    static PlayerSaveWriter::Date SavedDate() { return {2026, 3, 10, 8, 30, 15.75}; }
};

// Equal when every value a rejected file could have touched is still the player's own.
void ExpectUntouched(UserDataManager* player)
{
    // These are the values PlayerStateBuilder's Typical gives, so a test must apply it before
    // calling this. The rejected files carry other values, such as blue 5 or 100, so a value that
    // leaked in would show.
    EXPECT_EQ(1200, player->GetPlayerValues()->blue);
    EXPECT_EQ(7, player->GetPlayerValues()->soul);
    EXPECT_EQ(10, player->GetPlayerValues()->heroUpgrades[0]);
    EXPECT_EQ(5, player->GetArmy(0)->level);
    EXPECT_EQ(2, player->GetPetCount());
    EXPECT_EQ(2, player->GetPendingItemCountOfKind(1));
    EXPECT_EQ(2, player->GetPendingBattleResultCount());
}

TEST_F(BinarySave, FreshPlayerWritesThe419ByteLayout)
{
    Player()->SaveDataFile();
    ASSERT_TRUE(FileExists());
    PlayerSaveWriter expected;
    expected.date = SavedDate();
    for (int i = 0; i < 12; ++i) {
        // A fresh slot writes its own index, and 0xff for the deck position and the weapon's low
        // byte. Skill slots below do the same for their deck position.
        expected.army[i].unitIndex = static_cast<uint8_t>(i);
        expected.army[i].deckPosition = 0xff;
        expected.army[i].weaponLowByte = 0xff;
    }
    for (int i = 0; i < 11; ++i) {
        expected.skills[i].skillIndex = static_cast<uint8_t>(i);
        expected.skills[i].deckPosition = 0xff;
    }
    EXPECT_EQ(419u, FileBytes().size());
    EXPECT_EQ(expected.Bytes(), FileBytes());
}

// Saves a filled player, compares the bytes with the independent writer, then wipes the record and
// loads the file back. The two halves catch different faults: a mistake shared by saving and
// loading would survive the round trip but not the byte comparison.
TEST_F(BinarySave, RoundTripKeepsEveryField)
{
    PlayerStateBuilder().Typical().InventoryItem(0, 11).InventoryItem(3, 12).InventoryItem(3, 13);
    ArmySlot* army = Player()->GetArmy(2);
    army->deckPosition = 1;
    // 0x5a is neither 0 nor 1, so it shows that the whole byte is stored rather than a yes or no.
    army->isNew = 0x5a;
    // The file has one byte for the weapon and one for the skill level. 0x1234 is written as 0x34,
    // and the skill level 0x0307 below comes back as 0x07.
    army->equipWeapon = 0x1234;
    SkillSlot* skill = Player()->GetSkill(4);
    skill->deckPosition = 2;
    skill->level = 0x0307;
    Player()->SaveDataFile();

    // The same fields through the independent writer give the same bytes.
    PlayerSaveWriter expected;
    expected.blue = 1200, expected.leaf = 34, expected.heroLevel = 17, expected.exp = 23456;
    expected.soul = 7, expected.bonusSoul = 2, expected.maxSoul = 15;
    expected.chargeInterval = 300.0, expected.nextChargeTime = 125.5;
    expected.date = SavedDate();
    expected.deckCount = 3, expected.pageCapacity = 25, expected.bossPetBits = 0x2a;
    expected.upgrades = {10, 11, 12, 13, 14, 15};
    expected.selectedPetType = 3, expected.miniGamePlays = 4;
    for (int i = 0; i < 12; ++i) {
        const ArmySlot& slot = *Player()->GetArmy(i);
        expected.army[i] = {slot.unitIndex, static_cast<uint8_t>(slot.deckPosition),
                            slot.isNew,     static_cast<uint8_t>(slot.equipWeapon),
                            slot.owned,     slot.level,
                            slot.awakeLevel};
    }
    // Confirms that the expected data really holds the shortened weapon value before the files are
    // compared.
    EXPECT_EQ(0x34, expected.army[2].weaponLowByte);
    for (int i = 0; i < 11; ++i) {
        const SkillSlot& slot = *Player()->GetSkill(i);
        expected.skills[i] = {slot.skillIndex, static_cast<uint8_t>(slot.deckPosition),
                              slot.spare,      static_cast<uint8_t>(slot.level),
                              slot.owned,      slot.count};
    }
    expected.pets = {{2, 3, 450}, {5, 1, 20}};
    // Makes the item again from its kind and sequence number and picks the ten fields that the
    // file stores. wornBy and bagSlot are not among them, which is why both are 0 after loading.
    auto entry = [](int kind, int32_t seq) {
        const ItemData item = PlayerStateBuilder::MakeItem(kind, seq);
        return PlayerSaveWriter::Item{
            item.databaseSequenceNumber, item.kind,        item.itemIndex,   item.grade,        item.upgradeCount,
            item.upgradeValue,           item.option1Type, item.option2Type, item.option1Value, item.option2Value};
    };
    // Only inventory items are written. Typical also leaves two pending items of kind 1, and they
    // do not appear here, whereas the two pending battle results do.
    expected.items[0] = {entry(0, 11)};
    expected.items[3] = {entry(3, 12), entry(3, 13)};
    expected.results = {{1, 1, 4, 3, 104, 14, 95, 5004, 1000, 2000, 3000},
                        {1, 2, 7, 3, 207, 17, 95, 5007, 1000, 2000, 3000}};
    EXPECT_EQ(expected.Bytes(), FileBytes());

    // Read back into a record that lost everything: values, slot heads (weapon high bits
    // kept), pets, and the items and results as pending records.
    Player()->Reset();
    UserDataManager::Initialize();
    // Loading replaces the low byte and keeps the high one: 0x7700 with 0x34 from the file becomes
    // 0x7734.
    Player()->GetArmy(2)->equipWeapon = 0x7700;
    ASSERT_TRUE(Player()->LoadDataFile());
    const PlayerValues& values = *Player()->GetPlayerValues();
    EXPECT_EQ(1200, values.blue);
    EXPECT_EQ(34, values.leaf);
    EXPECT_EQ(17, values.level);
    EXPECT_EQ(23456, values.exp);
    EXPECT_EQ(15, values.maxSoul);
    EXPECT_EQ(3, values.deckCount);
    EXPECT_EQ(4, values.miniGamePlays);
    EXPECT_EQ(15, values.heroUpgrades[5]);
    EXPECT_EQ(25, Player()->GetInventory(0)->capacity);
    EXPECT_EQ(0x2a, Player()->GetBossPetBits());
    EXPECT_EQ(3, Player()->GetSelectedPetType());
    EXPECT_EQ(1, Player()->GetArmy(2)->deckPosition);
    EXPECT_EQ(0x5a, Player()->GetArmy(2)->isNew);
    EXPECT_EQ(0x7734, Player()->GetArmy(2)->equipWeapon);
    EXPECT_EQ(9, Player()->GetArmy(2)->level);
    EXPECT_EQ(0, Player()->GetArmy(1)->owned);
    EXPECT_EQ(0x07, Player()->GetSkill(4)->level);
    EXPECT_EQ(3, Player()->GetSkill(4)->count);
    ASSERT_EQ(2, Player()->GetPetCount());
    EXPECT_EQ(450, Player()->GetPetAt(0)->totalExp);
    // Loaded items do not enter the inventory directly. They wait in the pending list, so the
    // inventory count stays 0 while two are pending.
    EXPECT_EQ(0, Player()->GetItemCountOfKind(3));
    ASSERT_EQ(2, Player()->GetPendingItemCountOfKind(3));
    const ItemData& item = *Player()->GetPendingItem(3, 1);
    EXPECT_EQ(13, item.databaseSequenceNumber);
    // 13 % 17 is 13, so the expected value is -13, which also proves that the sign survives the
    // file.
    EXPECT_EQ(-(13 % 17), item.option2Value);
    EXPECT_EQ(0, item.wornBy);
    EXPECT_EQ(0, item.bagSlot);
    ASSERT_EQ(2, Player()->GetPendingBattleResultCount());
    EXPECT_EQ(5007, Player()->GetPendingBattleResult(1)->stageScore);
}

TEST_F(BinarySave, HandChangedBlueIsRejectedAndDeleted)
{
    PlayerStateBuilder().Typical();
    PlayerSaveWriter file;
    file.blue = 100;
    file.leaf = 5;
    // The patch goes in after the check value has been worked out. The file keeps its proper
    // length and layout, but the check no longer fits the contents.
    file.patchesAfterCheck[0] = 999999;
    file.WriteTo(FilePath());
    testsupport::LogCapture log;
    EXPECT_FALSE(Player()->LoadDataFile());
    EXPECT_FALSE(FileExists());
    ExpectUntouched(Player());
    // Counts just the save file's own log lines, so messages from other code do not disturb the
    // result.
    size_t lines = 0;
    for (const std::string& line : log.Lines())
        lines += line.find("PlayerDataFile") != std::string::npos;
    EXPECT_EQ(1u, lines);
}

// One recharge case: the file's charge interval and the seconds from its date stamp to the load,
// which may be negative.
struct SoulCase {
    const char* name;
    double interval;
    double later;
    int32_t expectedSoul;
};

// Each file holds 3 of 10 soul. After 1200 seconds at 300 per charge, 4 intervals have passed and
// one charge was already due, giving 3 + 4 + 1 = 8. Longer absences stop at the maximum of 10. A
// clock set back counts as no time passed, leaving just the due charge: 4.
TEST_F(BinarySave, SoulRechargesSinceTheDateStamp)
{
    const SoulCase cases[] = {
        {"20 minutes: 4 intervals plus the due one", 300, 20 * 60, 8},
        {"6 days: full", 300, 6 * 86400, 10},
        {"interval 0: file soul, no division", 0, 20 * 60, 3},
        {"clock set back an hour: never below the file", 300, -3600, 4},
        {"25 days, across a month end: full", 300, 25 * 86400, 10},
    };
    // The player's values are cleared for each case, because a soul count already present in the
    // record would win over the file's.
    for (const SoulCase& c : cases) {
        SCOPED_TRACE(c.name);
        *Player()->GetPlayerValues() = PlayerValues{};
        PlayerSaveWriter file;
        file.date = SavedDate();
        file.soul = 3;
        file.maxSoul = 10;
        file.chargeInterval = c.interval;
        file.WriteTo(FilePath());
        SetNow(kSavedAt + c.later);
        ASSERT_TRUE(Player()->LoadDataFile());
        EXPECT_EQ(c.expectedSoul, Player()->GetPlayerValues()->soul);
        EXPECT_GE(Player()->GetPlayerValues()->soul, 3);
    }
}

// The file and the six-day gap are the same as in the case above that fills up to 10. The record
// already holds 1 soul, and that value stays.
TEST_F(BinarySave, SoulOfASignedInPlayerStands)
{
    Player()->GetPlayerValues()->soul = 1;
    PlayerSaveWriter file;
    file.date = SavedDate();
    file.soul = 3;
    file.maxSoul = 10;
    file.chargeInterval = 300;
    file.WriteTo(FilePath());
    SetNow(kSavedAt + 6 * 86400);
    ASSERT_TRUE(Player()->LoadDataFile());
    EXPECT_EQ(1, Player()->GetPlayerValues()->soul);
}

// File pets are matched by position, not by type: the first replaces the existing pet of type 2,
// and the second is added behind it.
TEST_F(BinarySave, FilePetsOverwriteInOrderThenAppend)
{
    PlayerStateBuilder().Pet(2, 1, 5);
    PlayerSaveWriter file;
    file.pets = {{4, 2, 10}, {6, 3, 20}};
    file.WriteTo(FilePath());
    ASSERT_TRUE(Player()->LoadDataFile());
    ASSERT_EQ(2, Player()->GetPetCount());
    EXPECT_EQ(4, Player()->GetPetAt(0)->petType);
    EXPECT_EQ(2, Player()->GetPetAt(0)->petLevel);
    EXPECT_EQ(10, Player()->GetPetAt(0)->totalExp);
    const PetRecord& added = *Player()->GetPetAt(1);
    EXPECT_EQ(6, added.petType);
    EXPECT_EQ(20, added.totalExp);
    // The table id is not in the file but derived from type and level: 6 * 5 + 3 + 44 = 77.
    EXPECT_EQ(6 * 5 + 3 + 44, added.dataTableId);
    EXPECT_EQ(0, added.selected);
    EXPECT_EQ(0, added.characterIndex);
}

TEST_F(BinarySave, EveryKindIsWrittenSoKindFiveComesBackAsKindFive)
{
    PlayerStateBuilder().InventoryItem(0, 70).InventoryItem(5, 75);
    Player()->SaveDataFile();
    const std::string bytes = FileBytes();
    // Kinds start after 116 fixed bytes, 12 army, 11 skill entries and no pets.
    const size_t kinds = 116 + 4 + 12 * 13 + 4 + 11 * 9 + 4;
    // The kind count sits at offset 383 and must be 7. The remaining 36 bytes of an empty save are
    // nine four-byte counts: the kinds, one for each of the 7 kinds and the results, 419 in total.
    // Each item adds 28 bytes.
    EXPECT_EQ(7, static_cast<unsigned char>(bytes[kinds]));
    EXPECT_EQ(419u + 2 * 28, bytes.size());

    ASSERT_TRUE(Player()->LoadDataFile());
    ASSERT_EQ(1, Player()->GetPendingItemCountOfKind(5));
    EXPECT_EQ(75, Player()->GetPendingItem(5, 0)->databaseSequenceNumber);
    EXPECT_EQ(1, Player()->GetPendingItemCountOfKind(0));
    // The item already in the inventory stays there; the loaded copy is counted separately as
    // pending.
    EXPECT_EQ(1, Player()->GetItemCountOfKind(5));

    // A second read overwrites the pending entries instead of adding more.
    ASSERT_TRUE(Player()->LoadDataFile());
    EXPECT_EQ(1, Player()->GetPendingItemCountOfKind(5));
}

// Only a count is changed while the entries stay as they were. Most cases go one past the slots
// the record has, such as 13 army entries for 12. 2^30 pets would overflow a 32-bit size
// calculation, and one declared result has no data behind it.
TEST_F(BinarySave, MalformedCountsAreRejectedWithoutTouchingTheRecord)
{
    struct Case {
        const char* name;
        PlayerSaveWriter::Count count;
        int32_t value;
    };
    const Case cases[] = {
        {"13 army entries", PlayerSaveWriter::Count::Army, 13},
        {"7 upgrade levels", PlayerSaveWriter::Count::Upgrades, 7},
        {"12 skill entries", PlayerSaveWriter::Count::Skills, 12},
        {"2^30 pets", PlayerSaveWriter::Count::Pets, 1 << 30},
        {"8 item kinds", PlayerSaveWriter::Count::Kinds, 8},
        {"negative results", PlayerSaveWriter::Count::Results, -1},
        {"one result too many", PlayerSaveWriter::Count::Results, 1},
    };
    // The player is filled once for the whole loop, so a change made by one refused file would
    // also show in the cases after it.
    PlayerStateBuilder().Typical();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerSaveWriter file;
        file.blue = 5;
        file.countOverrides[c.count] = c.value;
        file.WriteTo(FilePath());
        EXPECT_FALSE(Player()->LoadDataFile());
        EXPECT_FALSE(FileExists());
        ExpectUntouched(Player());
    }
}

TEST_F(BinarySave, TruncationAtEveryOffsetIsRejected)
{
    PlayerStateBuilder().Typical();
    PlayerSaveWriter file;
    file.blue = 5;
    // One pet, one item and one result make sure that some cuts fall inside each kind of variable
    // entry.
    file.pets = {{1, 1, 1}};
    file.items[2] = {{9, 2, 1, 1, 0, 0, 0, 0, 0, 0}};
    file.results = {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}};
    const size_t size = file.Bytes().size();
    // Runs from an empty file to one that lacks just its last byte. The file is written anew each
    // time, and the full size is left out because that file would be valid.
    for (size_t cut = 0; cut < size; ++cut) {
        SCOPED_TRACE(cut);
        file.truncateAt = static_cast<int>(cut);
        file.WriteTo(FilePath());
        ASSERT_FALSE(Player()->LoadDataFile());
        ExpectUntouched(Player());
    }
}

TEST_F(BinarySave, NeedsAnOwnUserWithASafeId)
{
    // Without an own user there is no file name, so saving must not even create the folder.
    testsupport::RemoveOwnSocialUser();
    Player()->SaveDataFile();
    EXPECT_FALSE(std::filesystem::exists(SaveFolder() + "/rxdata"));
    EXPECT_FALSE(Player()->LoadDataFile());

    testsupport::SetOwnSocialUser("../x", -1);
    testsupport::LogCapture log;
    Player()->SaveDataFile();
    EXPECT_FALSE(Player()->LoadDataFile());
    EXPECT_TRUE(log.Contains("PlayerDataFile : user id refused"));
    // With this id the file would land one level above rxdata, in the save folder itself. Both
    // spellings of that path are checked.
    EXPECT_FALSE(std::filesystem::exists(SaveFolder() + "/x_rx_data.sav"));
    EXPECT_FALSE(std::filesystem::exists(SaveFolder() + "/rxdata/../x_rx_data.sav"));
}

TEST_F(BinarySave, FolderAndFileArePrivate)
{
    Player()->SaveDataFile();
    struct stat folder {};
    struct stat file {};
    ASSERT_EQ(0, stat((SaveFolder() + "/rxdata").c_str(), &folder));
    ASSERT_EQ(0, stat(FilePath().c_str(), &file));
    // The mask drops the file type bits from st_mode and leaves the permissions: owner access
    // alone for both folder and file.
    EXPECT_EQ(0700u, folder.st_mode & 0777u);
    EXPECT_EQ(0600u, file.st_mode & 0777u);

    Player()->DeleteDataFile();
    EXPECT_FALSE(FileExists());
    EXPECT_FALSE(Player()->LoadDataFile());
}

TEST_F(BinarySave, FailedWriteKeepsTheOldFile)
{
    Player()->GetPlayerValues()->blue = 10;
    Player()->SaveDataFile();
    const std::string before = FileBytes();
    Player()->GetPlayerValues()->blue = 20;
    {
        // The disk counts as full only inside this block, so the checks after it read normally.
        testsupport::FullDisk fullDisk;
        Player()->SaveDataFile();
    }
    EXPECT_EQ(before, FileBytes());
    ASSERT_TRUE(Player()->LoadDataFile());
    // The record held 20 before this load. Getting 10 back proves that the old file is still
    // complete and accepted, not merely present.
    EXPECT_EQ(10, Player()->GetPlayerValues()->blue);
}

} // namespace
