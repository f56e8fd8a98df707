/*
 * Checks what start-up sets and what the three resets clear or keep. Initialize() creates the save
 * folder, picks the language from the device setting and fills in defaults. ResetLocalData()
 * starts afresh, ResetAccountFiles() removes what belongs to the account but leaves device
 * choices, and Reset() empties the progress in memory. The reset tests first fill fields with
 * recognisable values, so a field cleared by mistake shows up as clearly as one left over.
 */
#include "engine/platform/device/VtKeyChain.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundManager.h"
#include "port/core/Settings.h"
#include "tests/game/foundation/player/ProfileAccess.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/player/PlayerFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace {

// Has no set-up of its own, so a test can arrange settings, tables or folders before it calls
// Initialize().
class UserDataInit : public testsupport::TempHomeTest {};
// Starts from an initialised player. The language is set before Initialize(), which reads it on a
// first start.
class UserDataReset : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        port::Settings::Set("language", "en");
        UserDataManager::Initialize();
    }

    // Fills every account field that the reset may or may not clear.
    static void FillProfile()
    {
        std::strcpy(Profile()->email, "player@example.com");
        std::strcpy(Profile()->shortTextA, "short");
        std::strcpy(Profile()->deviceId, "device");
        std::strcpy(Profile()->nickname, "nick");
        std::strcpy(Profile()->agreementVersion, "v1.0.6");
        Profile()->timeValue = 5.0;
        Profile()->timeValue2 = 6.0;
        // 100 + i makes the words distinct and non-zero, so a check can tell exactly which ones
        // were cleared.
        for (int i = 0; i < ProfileBlock::kWordCount; ++i)
            Profile()->words[i] = 100 + i;
        UserOptions* options = Player()->GetOptions();
        options->cutSceneWord = 7;
        options->lastPlayed[0] = 8;
        options->lastPlayed[1] = 9;
        options->effectLevel = 3;
        options->languageIndex = 6;
        Player()->SetBlue(77);
        // The slot number serves as position because it differs from the cleared value -1 for
        // every slot.
        for (int i = 0; i < UserDataManager::kArmyCount; ++i)
            Player()->GetArmy(i)->deckPosition = static_cast<int8_t>(i);
        for (int i = 0; i < UserDataManager::kSkillCount; ++i)
            Player()->GetSkill(i)->deckPosition = static_cast<int8_t>(i);
        Player()->GetArmy(4)->owned = 1;
    }
};

TEST_F(UserDataInit, CreatesAPrivateSaveFolderAndSetsTheDefaults)
{
    port::Settings::Set("language", "en");
    UserDataManager::Initialize();

    struct stat info = {};
    ASSERT_EQ(::stat(SaveFolder().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Access for the owner alone; group and others can't even list the folder.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(Player()->GetSaveFolderPath(), SaveFolder());

    const UserOptions* options = Player()->GetOptions();
    // Values of different types are widened to double so that one loop can compare them. Both
    // arrays must keep the same order, since a failure names just the position.
    const double actual[] = {
        double(options->musicOn),      double(options->effectSoundsOn), options->optionValue,
        double(options->vibrationOn),  double(options->worldMapFlag),   double(options->effectLevel),
        double(options->cutSceneWord), double(options->lastPlayed[0]),  double(options->lastPlayed[1]),
        double(options->switches[0]),  double(options->switches[1]),    double(options->languageIndex)};
    const double expected[] = {1, 1, 0, 1, 0, 2, 0, 0, 0, 1, 1, 0};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "option " << i;

    for (int i = 0; i < UserDataManager::kArmyCount; ++i) {
        const ArmySlot* army = Player()->GetArmy(i);
        EXPECT_EQ(army->owned, 0);
        EXPECT_EQ(army->unitIndex, i);
        // -1 stands for "in no deck" and "nothing equipped", because 0 is a valid index.
        EXPECT_EQ(army->deckPosition, -1);
        EXPECT_EQ(army->equipWeapon, -1);
        EXPECT_EQ(army->equipHat, -1);
    }
    for (int i = 0; i < UserDataManager::kSkillCount; ++i) {
        EXPECT_EQ(Player()->GetSkill(i)->skillIndex, i);
        EXPECT_EQ(Player()->GetSkill(i)->deckPosition, -1);
    }

    // One initialisation adds one page, with room for nothing until its capacity is set.
    const InventoryRecord* page = Player()->GetInventory(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->first, 0);
    EXPECT_EQ(page->second, 0);
    EXPECT_EQ(page->capacity, 0);
    EXPECT_EQ(Player()->GetInventory(1), nullptr);
}

TEST_F(UserDataInit, FirstStartTakesTheLanguageFromTheDevice)
{
    // Of these languages French, German and Italian have an index; the others fall back to 0. That
    // includes "ja", although index 2 exists for Japanese texts. No round saves anything, so each
    // one is a first start again.
    const std::pair<const char*, int> languages[] = {{"fr", 5}, {"de", 6}, {"it", 7}, {"tr", 0}, {"ja", 0}};
    for (const auto& [language, index] : languages) {
        testsupport::LogCapture log;
        port::Settings::Set("language", language);
        UserDataManager::Initialize();
        // The spelling belongs to the logged text and has to match it letter by letter.
        EXPECT_TRUE(log.Contains(std::string("Initailize Platform OS Language [ ") + language + " ]")) << language;
        EXPECT_EQ(Player()->GetOptions()->languageIndex, index) << language;
    }
}

TEST_F(UserDataInit, VanishedCachesFolderIsLoggedNotFatal)
{
    port::Settings::Set("language", "en");
    UserDataManager::Initialize();
    // Takes the parent away as well, so the save folder can't be created. Start-up must log that
    // and still set the defaults, seen here in effect level 2.
    std::filesystem::remove_all(m_roots.Home() + "/Library/Caches");
    testsupport::LogCapture log;

    UserDataManager::Initialize();

    EXPECT_TRUE(log.Contains("UserDataManager : save folder [" + SaveFolder() + "] could not be created"));
    EXPECT_EQ(Player()->GetOptions()->effectLevel, 2);
}

TEST_F(UserDataInit, LevelTableIsDroppedWithItsCount)
{
    // With this table 15 exp would give level 2. Level 0 afterwards shows that Initialize()
    // dropped the table, and the threshold of 0 shows that no old entry can be reached.
    testsupport::InstallLevelTable({0, 10, 20});
    testsupport::InstallHeroRecord(30);
    UserDataManager::Initialize();
    Player()->SetExp(15);
    EXPECT_EQ(Player()->GetPlayerValues()->level, 0);
    EXPECT_EQ(Player()->GetLevelExpThreshold(1), 0);
}

TEST_F(UserDataReset, LocalDataResetStartsAfresh)
{
    testsupport::PlantResetMarkers();
    PlantSaveFile("rx_cvnGCM.dat", "push-id");
    // The device id is fetched again from the keychain during the reset, so this entry must
    // replace the stale id set below.
    ASSERT_EQ(VtKeyChain::GetInstance()->Password_Set("Glimmerfolk", "UUID", "uuid-from-keychain"), 1);
    Player()->SetDeviceId("stale-id");
    Player()->SetUserSeq(1234);
    testsupport::LogCapture log;

    Player()->ResetLocalData();

    EXPECT_FALSE(testsupport::TutorialProgressExists());
    EXPECT_FALSE(testsupport::DailyMissionProgressExists());
    EXPECT_FALSE(SaveFileExists("rx_cvnGCM.dat"));
    EXPECT_EQ(SoundManager::GetInstance()->GetCurrentBGM(), -1);
    EXPECT_STREQ(Player()->GetDeviceId(), "uuid-from-keychain");
    EXPECT_EQ(Player()->GetUserSeq(), 0);
    // The id read from the keychain must not appear in the log.
    EXPECT_FALSE(log.Contains("uuid-from-keychain"));
}

TEST_F(UserDataReset, AccountFilesResetClearsOnlyTheAccountFields)
{
    testsupport::PlantResetMarkers();
    PlantSaveFile("rx_private_deckinfo.dat");
    PlantSaveFile("rx_achievement.dat");
    PlantSaveFile("rx_softdata.dat");
    FillProfile();
    // World 1, stage 2. The reset drops this record but keeps the clear bit that came with it,
    // which is why bit 2 of world 1 is still expected below.
    Player()->SetStageInfo(StageProgress{1, 2, 3, 0, 40, 1});

    Player()->ResetAccountFiles();

    EXPECT_FALSE(SaveFileExists("rx_private_deckinfo.dat"));
    EXPECT_FALSE(SaveFileExists("rx_achievement.dat"));
    EXPECT_TRUE(SaveFileExists("rx_softdata.dat"));
    EXPECT_FALSE(testsupport::DailyMissionProgressExists());
    EXPECT_TRUE(testsupport::TutorialProgressExists());
    // Not planted by the test: the reset itself saves the player data, so the cleared state is on
    // disk.
    EXPECT_TRUE(SaveFileExists("rx_private_data.dat"));
    EXPECT_EQ(Player()->FindStageInfo(1, 2), nullptr);
    EXPECT_EQ(Player()->GetWorldClearBits(1), uint64_t{1} << 2);

    EXPECT_STREQ(Profile()->email, "");
    EXPECT_STREQ(Profile()->shortTextA, "");
    EXPECT_STREQ(Profile()->deviceId, "");
    EXPECT_STREQ(Profile()->nickname, "");
    EXPECT_STREQ(Profile()->agreementVersion, "v1.0.6");
    EXPECT_EQ(Profile()->timeValue, 0.0);
    EXPECT_EQ(Profile()->timeValue2, 6.0);
    // Words 0, 3 to 6 and 8 are cleared; the rest keep 100 plus their index.
    const int32_t words[] = {0, 101, 102, 0, 0, 0, 0, 107, 0, 109, 110, 111};
    for (int i = 0; i < ProfileBlock::kWordCount; ++i)
        EXPECT_EQ(Profile()->words[i], words[i]) << "word " << i;
    const UserOptions* options = Player()->GetOptions();
    EXPECT_EQ(options->cutSceneWord, 0);
    EXPECT_EQ(options->lastPlayed[0], 0);
    EXPECT_EQ(options->lastPlayed[1], 0);
    // Effect level and language are choices for the device, not the account, so they survive.
    EXPECT_EQ(options->effectLevel, 3);
    EXPECT_EQ(options->languageIndex, 6);
    EXPECT_EQ(Profile()->blueCopy, 77);

    for (int i = 0; i < UserDataManager::kArmyCount; ++i)
        EXPECT_EQ(Player()->GetArmy(i)->deckPosition, -1);
    for (int i = 0; i < UserDataManager::kSkillCount; ++i)
        EXPECT_EQ(Player()->GetSkill(i)->deckPosition, -1);
    // Armies leave the deck but stay owned.
    EXPECT_EQ(Player()->GetArmy(4)->owned, 1);
}

TEST_F(UserDataReset, ResetEmptiesTheProgress)
{
    FillProfile();
    Player()->SetWorldClearBit(1, 2);
    Player()->GetInventory(0)->capacity = 10;

    // Unlike the account reset, this one clears ownership, currency and clear bits but keeps the
    // e-mail. Effect level becomes 0 here, not the start-up default of 2.
    Player()->Reset();

    EXPECT_EQ(Player()->GetWorldClearBits(1), 0u);
    EXPECT_EQ(Player()->GetInventory(0)->capacity, 0);
    EXPECT_EQ(Profile()->blueCopy, 0);
    EXPECT_EQ(Player()->GetOptions()->effectLevel, 0);
    EXPECT_EQ(Player()->GetArmy(4)->owned, 0);
    EXPECT_STREQ(Profile()->email, "player@example.com");
}

} // namespace
