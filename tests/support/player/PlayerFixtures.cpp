/*
 * Puts the game's singletons into a known state for player tests. The social functions swap the
 * network's own user, the install functions feed the level, hero and game tables, and the marker
 * functions create two progress files and report whether they are still there. The save folder
 * comes from the player record, so that record has to be started first.
 */
#include "tests/support/player/PlayerFixtures.h"

#include "game/foundation/managers/Social.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/GameTableLoader.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/tables/MinimumGameData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace testsupport {
namespace {

constexpr const char* kTutorialProgress = "tutorial.sav";
constexpr const char* kDailyMissionProgress = "rx_private_odmf.dat";

std::string InSaveFolder(const char* name)
{
    return std::string(UserDataManager::GetInstance()->GetSaveFolderPath()) + "/" + name;
}

} // namespace

void SetOwnSocialUser(const char* idText, int16_t petType)
{
    auto user = std::make_unique<SocialUser>();
    user->SetId(idText);
    user->m_shPetType = petType;
    SetOwnSocialUser(std::move(user));
}

void SetOwnSocialUser(std::unique_ptr<SocialUser> user)
{
    RemoveOwnSocialUser();
    // The kind is overwritten whatever the caller set, because RemoveOwnSocialUser finds the user
    // by it on the next call.
    user->m_nKind = SocialUser::kOwnUser;
    SocialManager::GetInstance()->GetNetwork()->AddUser(std::move(user));
}

void RemoveOwnSocialUser()
{
    SocialManager::GetInstance()->GetNetwork()->RemoveUsersOfKind(SocialUser::kOwnUser);
}

void InstallLevelTable(const std::vector<int32_t>& thresholds)
{
    UserDataManager::GetInstance()->SetLevelExpTable(thresholds.data(), static_cast<int>(thresholds.size()));
}

void InstallHeroRecord(uint8_t maximumLevel)
{
    CharacterProperty hero;
    // Fields not set here keep the defaults of CharacterProperty.
    hero.id = kHeroCharacterId;
    hero.baseMaximumLevel = maximumLevel;
    GameDataTable::GetInstance()->AddCharacter(&hero);
}

void InstallMinimumGameData()
{
    std::string error;
    // A failed ASSERT returns from this function only; the calling test goes on unless it checks
    // for the failure.
    ASSERT_TRUE(MinimumGameData().WriteInto(UserDataManager::GetInstance()->GetSaveFolderPath(), &error)) << error;
    GameTableLoader loader;
    // Starting at -1 makes the loop run at least once. A negative result means go on; zero or more
    // ends the loop, and 0 alone passes.
    int result = -1;
    while (result < 0)
        result = loader.LoadNextTable();
    EXPECT_EQ(0, result) << "the minimum game tables did not load";
}

void PlantResetMarkers()
{
    // The texts are filler, since the two checks below look only at whether the files exist.
    TestRoots::WriteFile(InSaveFolder(kTutorialProgress), "tutorial");
    TestRoots::WriteFile(InSaveFolder(kDailyMissionProgress), "missions");
}

bool TutorialProgressExists()
{
    return std::filesystem::exists(InSaveFolder(kTutorialProgress));
}

bool DailyMissionProgressExists()
{
    return std::filesystem::exists(InSaveFolder(kDailyMissionProgress));
}

} // namespace testsupport
