/*
 * Drives the player data through save and reload and compares what lands on disk with what comes
 * back. Initialize() plays the part of a launch: it sets defaults and then reads the save folder,
 * so files are planted before it and values are read after it. Decks travel in rx_private.xml, the
 * versioned binary block in rx_private_data.dat, while soft data, achievements, push id, support
 * cooldowns and deck info have files and calls of their own. Damaged, foreign or outdated files
 * are built with LocalSaveFiles, and the tests check raw bytes as well as getters so that the file
 * layout stays fixed.
 */
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/UserDataManager.h"
#include "port/core/Clock.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/FullDisk.h"
#include "tests/support/player/LocalSaveFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

using testsupport::LocalSaveFiles;

// Gives the tests a temporary home folder from the base class and helpers that look at the raw
// save files, independent of the loading code under test.
class LocalSaveTest : public testsupport::TempHomeTest {
  protected:
    // The result of ReadFile is not looked at, so callers judge the read by the size or contents
    // they get.
    std::string ReadSave(const std::string& name) const
    {
        std::string bytes;
        testsupport::TestRoots::ReadFile(SaveFile(name), &bytes);
        return bytes;
    }

    // Resumes one character after the start of a match, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    size_t Count(const std::string& text, const std::string& fragment) const
    {
        size_t count = 0;
        for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
            ++count;
        return count;
    }

    // Signs in user 5 whose e-mail starts with 777.
    void SignIn() const
    {
        // The sequence number and the digits before the @ together form the owner that the
        // achievement file is matched against: ownerSeq 5 and ownerId 777.
        Player()->SetUserSeq(5);
        std::strcpy(Player()->GetProfile()->email, "777@example.com");
    }
};

TEST_F(LocalSaveTest, FirstStartWritesNothingAndTheFirstSaveWritesBothFiles)
{
    // With no files present, start-up creates the folder but leaves it empty; the write comes from
    // the explicit Save() below.
    UserDataManager::Initialize();
    EXPECT_TRUE(std::filesystem::is_empty(SaveFolder()));

    ASSERT_TRUE(Player()->Save());
    const std::string xml = ReadSave("rx_private.xml");
    // One entry per slot, 12 armies and 11 skills, written even when the slot is in no deck (-1).
    // The opening bracket in the fragment keeps closing tags out of the count.
    EXPECT_EQ(12u, Count(xml, "<ARMY_DECK_INFO"));
    EXPECT_EQ(12u, Count(xml, "ARMY_DECK_INDEX=\"-1\""));
    EXPECT_EQ(11u, Count(xml, "<SKILL_DECK_INFO"));
    // Position 0 means that nothing, not even a byte order mark, precedes the declaration.
    EXPECT_EQ(0u, xml.find("<?xml version=\"1.0\" ?>"));
    const std::string data = ReadSave("rx_private_data.dat");
    // The size is asserted rather than expected because the next line reads four bytes from the
    // string. The first integer is the format version.
    ASSERT_EQ(1016u, data.size());
    EXPECT_EQ(103, LocalSaveFiles::GetInt32(data, 0));
    struct stat status {};
    ASSERT_EQ(0, stat(SaveFile("rx_private_data.dat").c_str(), &status));
    // The mask strips the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group and others.
    EXPECT_EQ(0600u, status.st_mode & 0777u);
}

TEST_F(LocalSaveTest, DecksAndProfileComeBackAfterASave)
{
    UserDataManager::Initialize();
    Player()->GetArmy(3)->deckPosition = 1;
    Player()->GetSkill(10)->deckPosition = 4;
    Player()->GetOptions()->languageIndex = 6;
    // Flag 11 is the last one that is accepted, so the far end of the flag range is covered.
    Player()->SetOnceFlag(11, true);
    ASSERT_TRUE(Player()->Save());

    // Initialize() puts the decks back to -1 before it loads, so the values checked below can't be
    // leftovers in memory.
    UserDataManager::Initialize();
    EXPECT_EQ(1, Player()->GetArmy(3)->deckPosition);
    EXPECT_EQ(4, Player()->GetSkill(10)->deckPosition);
    EXPECT_EQ(6, Player()->GetOptions()->languageIndex);
    EXPECT_TRUE(Player()->GetOnceFlag(11));
    EXPECT_EQ(6, LocalSaveFiles::GetInt32(ReadSave("rx_private_data.dat"), LocalSaveFiles::kLanguageOffset));
}

// What start-up keeps across an interrupted launch.
TEST_F(LocalSaveTest, PatchBookkeepingAccountTextsAndLanguageChoiceSurviveARestart)
{
    UserDataManager::Initialize();
    WorldEvents* patch = Player()->GetWorldEvents();
    patch->SetPatchArchiveIndex(3);
    patch->SetLanguageArchiveVersion(6, 12);
    patch->SetTableArchiveVersion(14);
    // 50 characters go in and 41 come back: the nickname is cut to its field, not refused.
    Player()->SetNickname(std::string(50, 'n').c_str());
    Player()->SetLastNoticeIndex(9);
    Player()->SetNoticeHideUntil(86400.0);
    ASSERT_TRUE(Player()->Save());
    // Set after Save(), so that call can't be what carries the choice across the restart;
    // SaveSoftData() writes it.
    Player()->SetLanguageChosen(true);
    ASSERT_TRUE(Player()->SaveSoftData());

    UserDataManager::Initialize();
    EXPECT_EQ(3, Player()->GetWorldEvents()->GetPatchArchiveIndex());
    EXPECT_EQ(12, Player()->GetWorldEvents()->GetLanguageArchiveVersion(6));
    EXPECT_EQ(14, Player()->GetWorldEvents()->GetTableArchiveVersion());
    EXPECT_EQ(std::string(41, 'n'), Player()->GetNickname()) << "41 characters and the NUL fit";
    EXPECT_EQ(9, Player()->GetLastNoticeIndex());
    EXPECT_DOUBLE_EQ(86400.0, Player()->GetNoticeHideUntil());
    EXPECT_TRUE(Player()->IsLanguageChosen());
}

// A version 101 block restores the sale offer but not the once flags or world flags, even though
// the planted bytes hold them. Loading also rewrites the file as version 103 without losing the
// offer.
TEST_F(LocalSaveTest, OlderVersionRestoresOnlyItsPartsAndIsRewrittenAsCurrent)
{
    std::string data = LocalSaveFiles::PrivateData(101, LocalSaveFiles::kPrivateDataBytes);
    LocalSaveFiles::PutDouble(&data, LocalSaveFiles::kSaleOfferTimeOffset, 1234.5);
    // The plays counter follows the offer time directly, 8 bytes on, the width of the double.
    LocalSaveFiles::PutInt32(&data, LocalSaveFiles::kSaleOfferTimeOffset + 8, 7);
    // Both flags are set in the planted file so that the false results below show the bytes being
    // ignored, not merely being zero.
    data[LocalSaveFiles::kOnceFlagsOffset] = 1;
    data[LocalSaveFiles::kWorldFlagsOffset + 2] = 1;
    PlantSaveFile("rx_private.xml", LocalSaveFiles::PrivateXml({}, {}));
    PlantSaveFile("rx_private_data.dat", data);

    UserDataManager::Initialize();
    EXPECT_DOUBLE_EQ(1234.5, Player()->GetSaleOfferSchedule()->nextOfferTime);
    EXPECT_EQ(7, Player()->GetSaleOfferSchedule()->playsCounter);
    EXPECT_FALSE(Player()->GetOnceFlag(0));
    EXPECT_FALSE(Player()->GetWorldFlag(2));
    const std::string rewritten = ReadSave("rx_private_data.dat");
    EXPECT_EQ(103, LocalSaveFiles::GetInt32(rewritten, 0));
    EXPECT_DOUBLE_EQ(1234.5, LocalSaveFiles::GetDouble(rewritten, LocalSaveFiles::kSaleOfferTimeOffset));
}

// Data of an unknown version or too short for its version is moved to a .bad file byte for byte,
// and a fresh version 103 file takes its place. This has to happen with exactly one log line.
TEST_F(LocalSaveTest, UnusablePrivateDataIsKeptAsideAndReplacedOnce)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool withXml;
    };
    // The known versions 103 and 100 are refused for their length, 500 and 100 bytes, while
    // version 99 is refused for its number. The empty file also covers start-up without a deck
    // file.
    const Case cases[] = {{"empty", "", false},
                          {"version 99", LocalSaveFiles::PrivateData(99, LocalSaveFiles::kPrivateDataBytes), true},
                          {"short 103", LocalSaveFiles::PrivateData(103, 500), true},
                          {"short 100", LocalSaveFiles::PrivateData(100, 100), true}};
    for (const Case& c : cases) {
        // Clears the .bad file of the round before, which could otherwise satisfy the check for
        // this one.
        std::filesystem::remove_all(SaveFolder());
        if (c.withXml)
            PlantSaveFile("rx_private.xml", LocalSaveFiles::PrivateXml({}, {}));
        PlantSaveFile("rx_private_data.dat", c.bytes);
        testsupport::LogCapture log;
        UserDataManager::Initialize();
        size_t unusable = 0;
        // The comparison adds 1 for a line that contains the text and 0 otherwise, so a repeated
        // message would show up as 2.
        for (const std::string& line : log.Lines())
            unusable += line.find("rx_private_data.dat unusable") != std::string::npos;
        EXPECT_EQ(1u, unusable) << c.what;
        EXPECT_EQ(c.bytes, ReadSave("rx_private_data.dat.bad")) << c.what;
        const std::string fresh = ReadSave("rx_private_data.dat");
        ASSERT_EQ(1016u, fresh.size()) << c.what;
        EXPECT_EQ(103, LocalSaveFiles::GetInt32(fresh, 0)) << c.what;
    }
}

// A deck file that does not read touches the decks only: it is kept aside with one line,
// and the account, the language and the patch bookkeeping stay as the player data holds them.
TEST_F(LocalSaveTest, ADamagedDeckFileIsKeptAsideAndTouchesOnlyTheDecks)
{
    const std::string wholeXml = LocalSaveFiles::PrivateXml({{3, 1}}, {});
    // The first case stops inside the root's name, after "<GAM"; the second loses only the closing
    // tag. The byte string needs its explicit length because it starts with a NUL, which would
    // otherwise make it empty. The last case is well-formed XML with a foreign root.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"cut before its root", wholeXml.substr(0, wholeXml.find("<GAMEDATA") + 4)},
                 {"cut before its root's end", wholeXml.substr(0, wholeXml.rfind("</GAMEDATA>"))},
                 {"no XML", std::string("\x00\x01\xfe", 3)},
                 {"another root", "<OTHER><HERO/></OTHER>"}};
    for (const auto& c : cases) {
        std::filesystem::remove_all(SaveFolder());
        UserDataManager::Initialize();
        SignIn();
        Player()->GetArmy(3)->deckPosition = 1;
        Player()->GetOptions()->languageIndex = 5;
        Player()->GetWorldEvents()->SetTableArchiveVersion(14);
        ASSERT_TRUE(Player()->Save());
        const std::string data = ReadSave("rx_private_data.dat");
        // Replaces the good deck file after the save, so the binary block beside it stays intact.
        PlantSaveFile("rx_private.xml", c.bytes);

        testsupport::LogCapture log;
        UserDataManager::Initialize();
        size_t unreadable = 0;
        for (const std::string& line : log.Lines())
            unreadable += line.find("rx_private.xml unreadable") != std::string::npos;
        EXPECT_EQ(1u, unreadable) << c.what;
        EXPECT_EQ(c.bytes, ReadSave("rx_private.xml.bad")) << c.what;
        // The file cut before its root's end still holds the whole entry for army 3, so -1 shows
        // that entries read before the error are dropped too.
        EXPECT_EQ(-1, Player()->GetArmy(3)->deckPosition) << c.what;
        EXPECT_STREQ("777@example.com", Player()->GetProfile()->email) << c.what;
        EXPECT_EQ(5, Player()->GetOptions()->languageIndex) << c.what;
        EXPECT_EQ(14, Player()->GetWorldEvents()->GetTableArchiveVersion()) << c.what;
        // Byte equality shows that a damaged deck file doesn't cause the player data to be
        // rewritten.
        EXPECT_EQ(data, ReadSave("rx_private_data.dat")) << c.what;
    }
}

// Pairs are index and deck position. Army 12 and skill 11 lie one past their last slots, -1 lies
// before the first, and std::nullopt stands for an absent value. The good entries in the same file
// must still load.
TEST_F(LocalSaveTest, OutOfRangeDeckIndexesAreIgnored)
{
    PlantSaveFile("rx_private.xml", LocalSaveFiles::PrivateXml({{12, 1}, {-1, 2}, {2, 3}, {std::nullopt, 4}},
                                                               {{11, 1}, {0, std::nullopt}, {1, 2}}));
    PlantSaveFile("rx_private_data.dat", LocalSaveFiles::PrivateData(103));
    UserDataManager::Initialize();
    EXPECT_EQ(3, Player()->GetArmy(2)->deckPosition);
    // Still -1, so index 12 is dropped and not clamped onto the last slot.
    EXPECT_EQ(-1, Player()->GetArmy(11)->deckPosition);
    EXPECT_EQ(-1, Player()->GetSkill(0)->deckPosition);
    EXPECT_EQ(2, Player()->GetSkill(1)->deckPosition);
}

// A file is accepted when its contents are valid and its owner is the signed-in user; otherwise
// the counters read 0. Sign-in therefore has to come before LoadAchievementData().
TEST_F(LocalSaveTest, AchievementFileIsCheckedAndBelongsToTheSignedInUser)
{
    UserDataManager::Initialize();
    SignIn();
    LocalSaveFiles::AchievementBlock mine;
    mine.counters[0] = 9;
    mine.marks[0] = 1;
    mine.ownerSeq = 5;
    mine.ownerId = 777;
    LocalSaveFiles::AchievementBlock badMark = mine;
    badMark.marks[5] = 2;
    LocalSaveFiles::AchievementBlock otherOwner = mine;
    otherOwner.ownerSeq = 6;
    const std::string intact = LocalSaveFiles::Achievement(mine);
    // Besides the intact file, three variants must be refused: a mark of 2, a file built with 1 as
    // second argument, and an owner 6 where user 5 is signed in.
    const std::pair<std::string, int> cases[] = {{intact, 9},
                                                 {LocalSaveFiles::Achievement(badMark), 0},
                                                 {LocalSaveFiles::Achievement(mine, 1), 0},
                                                 {LocalSaveFiles::Achievement(otherOwner), 0}};
    for (const auto& [file, counter] : cases) {
        PlantSaveFile("rx_achievement.dat", file);
        Player()->LoadAchievementData();
        EXPECT_EQ(counter, Player()->GetAchievementCounter(12));
        EXPECT_FALSE(Player()->IsAchievementDone(0));
        // Whatever was planted, the file left on disk carries owner 5 at byte 232, even after the
        // file of owner 6.
        const std::string saved = ReadSave("rx_achievement.dat");
        ASSERT_EQ(246u, saved.size());
        EXPECT_EQ(5, LocalSaveFiles::GetInt32(saved, 232));
        // Only a file that was not the user's own is rewritten.
        EXPECT_EQ(counter == 9, saved == intact);
    }
}

TEST_F(LocalSaveTest, PushIdIsKeptWithoutTerminatorAndEmptyDeletes)
{
    UserDataManager::Initialize();
    ASSERT_TRUE(Player()->SavePushId("token-1"));
    // The file holds just the 7 characters; a stored NUL would make the strings differ.
    EXPECT_EQ("token-1", ReadSave("rx_cvnGCM.dat"));
    std::unique_ptr<char[]> loaded = Player()->LoadPushId();
    // The caller owns the returned buffer, and loading adds the terminator that the file lacks.
    ASSERT_NE(nullptr, loaded);
    EXPECT_STREQ("token-1", loaded.get());

    Player()->SavePushId("");
    EXPECT_FALSE(SaveFileExists("rx_cvnGCM.dat"));
    EXPECT_EQ(nullptr, Player()->LoadPushId());
    // An existing file of zero bytes counts as no push id, the same as a missing one.
    PlantSaveFile("rx_cvnGCM.dat", "");
    EXPECT_EQ(nullptr, Player()->LoadPushId());
}

TEST_F(LocalSaveTest, SupportCooldownsRoundTripAndKnownFriendsKeepTheirExpiry)
{
    // Pins the clock so that expiries are exact. The half second checks the cut to whole seconds:
    // 1700000000.5 + 100 is stored as 1700000100.
    port::Clock::SetRealTimeSource([] { return 1700000000.5; });
    UserDataManager::Initialize();
    Player()->SetSupportCooldown(7, 100, false);
    const uint64_t expiry = Player()->FindSupportCooldown(7);
    EXPECT_EQ(1700000100u, expiry);
    // A negative duration counts as zero, so the expiry is the current second and not one in the
    // past.
    Player()->SetSupportCooldown(9, -5, false);
    EXPECT_EQ(1700000000u, Player()->FindSupportCooldown(9));
    // With false as last argument a friend already listed keeps the first expiry; with true,
    // below, the new one replaces it.
    Player()->SetSupportCooldown(7, 100000, false);
    EXPECT_EQ(expiry, Player()->FindSupportCooldown(7));
    Player()->SetSupportCooldown(7, 100000, true);
    EXPECT_GT(Player()->FindSupportCooldown(7), expiry);
    ASSERT_TRUE(Player()->SaveSupportCooldowns());
    EXPECT_EQ(36u, ReadSave("rx_private_support.dat").size());

    // Friend 8 is added after the save, so its absence after loading shows that the file replaces
    // the list and isn't merged into it. An expiry of 0 means that the friend is unknown.
    Player()->SetSupportCooldown(8, 1, false);
    ASSERT_TRUE(Player()->LoadSupportCooldowns());
    EXPECT_EQ(0u, Player()->FindSupportCooldown(8));
    EXPECT_GT(Player()->FindSupportCooldown(7), expiry);

    PlantSaveFile("rx_private_support.dat", LocalSaveFiles::Support({{1, 50}}, 1000));
    EXPECT_FALSE(Player()->LoadSupportCooldowns());
    EXPECT_EQ(0u, Player()->FindSupportCooldown(1));
    // The time source is static and outlives the test, so it is handed back for tests that run
    // later in the same process.
    port::Clock::SetRealTimeSource({});
}

TEST_F(LocalSaveTest, DeckInfoCheckCountMustMatch)
{
    UserDataManager::Initialize();
    ASSERT_TRUE(Player()->SaveDeckInfo());
    const std::string written = ReadSave("rx_private_deckinfo.dat");
    ASSERT_EQ(30u, written.size());
    EXPECT_TRUE(Player()->LoadDeckInfo());

    // Seven 32-bit values take 28 bytes; a file that carries the check count 24 beside them is
    // refused. A file of two bytes and a missing file must fail in the same way.
    const std::vector<int32_t> noItems(7, -1);
    PlantSaveFile("rx_private_deckinfo.dat", LocalSaveFiles::DeckInfo(noItems, 24));
    EXPECT_FALSE(Player()->LoadDeckInfo());
    PlantSaveFile("rx_private_deckinfo.dat", "\x01\x02");
    EXPECT_FALSE(Player()->LoadDeckInfo());
    std::filesystem::remove(SaveFile("rx_private_deckinfo.dat"));
    EXPECT_FALSE(Player()->LoadDeckInfo());
}

TEST_F(LocalSaveTest, FailedWriteReportsFalseAndKeepsTheOldFiles)
{
    UserDataManager::Initialize();
    ASSERT_TRUE(Player()->Save());
    const std::string xml = ReadSave("rx_private.xml");
    const std::string data = ReadSave("rx_private_data.dat");
    // Memory now differs from the saved files, so a write that got through would show in the
    // comparisons below.
    Player()->GetArmy(0)->deckPosition = 2;
    Player()->GetOptions()->languageIndex = 5;

    testsupport::LogCapture log;
    {
        // Lives just for the two save calls; the checks run after its scope has ended.
        testsupport::FullDisk fullDisk;
        EXPECT_FALSE(Player()->Save());
        EXPECT_FALSE(Player()->SaveSoftData());
    }
    EXPECT_TRUE(log.Contains("UserDataManager : [rx_private_data.dat] could not be written"));
    EXPECT_EQ(xml, ReadSave("rx_private.xml"));
    EXPECT_EQ(data, ReadSave("rx_private_data.dat"));
    // No soft data existed before, so the failed attempt must not leave a partial file either.
    EXPECT_FALSE(SaveFileExists("rx_softdata.dat"));
}

} // namespace
