// The start-up road end to end on the loopback servers: a fresh home, the driver's taps,
// and the scene the player data hands over to.

#include "engine/scene/RXProjectSceneMain.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/social/networks/SocialCorvaneS.h"
#include "game/startup/CutScene.h"
#include "game/startup/SceneUpdate.h"
#include "port/app/LocalNotificationCenter.h"
#include "tests/support/app/SceneIndex.h"
#include "tests/support/app/StartupDriver.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/standins/PublisherScript.h"
#include "tests/support/net/FakeRequestRecord.h"
#include "tests/support/net/GameServerFake.h"
#include "tests/support/net/StartupServers.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/PlayerSaveWriter.h"
#include "tests/support/player/SaveDataExpectation.h"
#include "tests/support/tables/MinimumGameData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::FakeRequestRecord;
using testsupport::MinimumGameData;
using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::PublisherScript;
using testsupport::StartupDriver;
using testsupport::StartupServers;
using testsupport::XmlReply;
using PlayerKind = testsupport::GameServerFake::PlayerKind;

constexpr int kStartupFrames = 1500;
constexpr int kOpeningMovie = 0;
constexpr int kCharacterSelection = 7;

class StartupE2E : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs against
        // servers that failed to start.
        ASSERT_EQ("", servers.Error());
        driver.UseTexts({{"local_push_data1", "2.24.3"},
                         {"local_push_string1", "Come back!"},
                         {"local_push_string2", "Your soul is full."},
                         {"local_push_string3", "The valley waits."}});
    }

    // Scheduled reminders are reached through static calls, not through the fixture, so they are
    // cancelled here to keep them out of the next test's count.
    void TearDown() override { port::LocalNotificationCenter::CancelAll(); }

    // Tables already installed and the language chosen: start-up goes to the log-in buttons.
    void SkipPatching()
    {
        std::string error;
        ASSERT_TRUE(driver.SkipPatching(&error)) << error;
        // With an empty list the server offers no archive, so the scene finds nothing to download
        // on top of the installed tables.
        servers.ListArchives({});
    }

    // True for any scene but the start-up scene, so a test must still check which one it got.
    bool HandedOver() const { return driver.SceneIndex() != kStartupScene; }

    // Taps the guest button only once the log-in buttons are reached, then waits for the scene
    // change. The log-in and player-data requests go out in here, so scripted replies and a local
    // save have to be in place before the call.
    void GuestToHandOver()
    {
        ASSERT_TRUE(driver.StartToLoginButtons(kStartupFrames));
        ASSERT_TRUE(driver.SignInAsGuest());
        ASSERT_TRUE(driver.RunUntil([this] { return HandedOver(); }, kStartupFrames));
    }

    // Names the requested scripts in the order the server recorded them, so comparing with a fixed
    // list checks order and count at once. Requests without a script name and the patch
    // information request are left out.
    std::vector<std::string> Scripts() const
    {
        std::vector<std::string> scripts;
        for (const FakeRequestRecord& request : servers.Server().Requests())
            if (!request.script.empty() && request.script != "patch_information_real")
                scripts.push_back(request.script);
        return scripts;
    }

    bool SaveFileExists(const std::string& name) const
    {
        return std::filesystem::exists(driver.SaveFolder() + "/" + name);
    }

    // The driver has to stay declared before the servers: members are built in declaration order,
    // and the servers' initializer already asks the driver for its base folder. Destruction runs
    // the other way round, so the servers go first.
    StartupDriver driver;
    StartupServers servers{driver.Roots().Base() + "/content", MinimumGameData()};
};

// First launch: the language popup, the table archives, the guest button and its prompt,
// then the lobby.
TEST_F(StartupE2E, GuestReachesLobby)
{
    ASSERT_TRUE(driver.FirstLaunchAsGuest(kStartupFrames));

    EXPECT_EQ(kLobbyScene, driver.SceneIndex());
    EXPECT_EQ((std::vector<std::string>{"login_kakao", "player_data_req"}), Scripts());
    for (const char* table : {"bin/characterproperties.bin", "bin/maplist.bin", "bin/achievement.bin"})
        EXPECT_TRUE(SaveFileExists(table)) << table;
    // The archive itself must be gone by the hand-over, while the tables stay.
    EXPECT_FALSE(SaveFileExists(SceneUpdate::kTableArchiveFile));
    WorldEvents* versions = UserDataManager::GetInstance()->GetWorldEvents();
    EXPECT_EQ(1, versions->GetTableArchiveVersion());
    EXPECT_EQ(1, versions->GetLanguageArchiveVersion(0));
    EXPECT_EQ(1, versions->GetImageVersion());
    EXPECT_TRUE(SaveFileExists(SocialCorvaneS::kOldGuestFile));
    EXPECT_TRUE(SaveFileExists("rx_achievement.dat"));
    const std::vector<port::LocalNotification> reminders = port::LocalNotificationCenter::Scheduled();
    ASSERT_EQ(3u, reminders.size());
    EXPECT_EQ("Come back!", reminders[0].body);
    EXPECT_EQ(120, UserDataManager::GetInstance()->GetPlayerValues()->blue);
}

TEST_F(StartupE2E, NewPlayerGetsOpening)
{
    SkipPatching();
    servers.Game().AnswerPlayerData(PlayerKind::New);
    // The static field starts on a value other than the expected 168, so the last check passes
    // only if the start-up wrote it.
    CutScene::RequestedScene = 169;
    GuestToHandOver();
    EXPECT_EQ(kOpeningMovie, driver.SceneIndex());
    EXPECT_EQ(168, CutScene::RequestedScene);
}

TEST_F(StartupE2E, NoHeroGoesToCharacterSelect)
{
    SkipPatching();
    servers.Game().AnswerPlayerData(PlayerKind::NoHero);
    GuestToHandOver();
    EXPECT_EQ(kCharacterSelection, driver.SceneIndex());
    // Cleared stages are present, so it is the missing hero and not missing progress that leads to
    // scene 7.
    EXPECT_NE(0u, UserDataManager::GetInstance()->GetWorldClearBits(0)) << "even with stages cleared";
}

// A local save waiting for its upload goes to the server before the player-data request.
TEST_F(StartupE2E, PendingLocalSaveUploadedFirst)
{
    SkipPatching();
    const std::string guestId = "9000000000000000007";
    UserDataManager* data = UserDataManager::GetInstance();
    std::strcpy(data->GetProfile()->email, guestId.c_str());
    data->SetLoginType(1);
    data->Save();
    testsupport::PlayerSaveWriter save;
    save.blue = 77;
    save.WriteTo(testsupport::PlayerSaveWriter::PathFor(driver.SaveFolder(), guestId));
    // Queued before the run because the upload happens inside GuestToHandOver(), between the
    // log-in and the player-data request.
    servers.Server().QueueReply("save_data", testsupport::SaveDataExpectation::SaveDataReply(1));
    GuestToHandOver();
    EXPECT_EQ((std::vector<std::string>{"login_kakao", "save_data", "player_data_req"}), Scripts());
    EXPECT_EQ(kLobbyScene, driver.SceneIndex());
}

// The start-up scene shown again while the guest stays signed in, as a screen whose log-in
// the server no longer knows leaves for it: it logs in again without a tap, uploads the
// progress that waits on the device first and hands over again.
TEST_F(StartupE2E, StartUpAgainWhileSignedInLogsInAgainByItself)
{
    SkipPatching();
    GuestToHandOver();
    ASSERT_EQ(kLobbyScene, driver.SceneIndex());
    // Leaves a local save behind, which makes the second pass send save_data; the first pass had
    // none to send.
    UserDataManager::GetInstance()->SaveDataFile();
    servers.Server().QueueReply("save_data", testsupport::SaveDataExpectation::SaveDataReply(1));
    RXProjectSceneMain::ChangeScene(kStartupScene);
    // Until the change takes effect the lobby is still the current scene, and HandedOver() is true
    // for it. Without this wait the next one could end at once, before the start-up scene has run.
    ASSERT_TRUE(driver.RunUntil([this] { return driver.StartupScene() != nullptr; }, kStartupFrames));
    ASSERT_TRUE(driver.RunUntil([this] { return HandedOver(); }, kStartupFrames));
    EXPECT_EQ(kLobbyScene, driver.SceneIndex());
    // The first two requests belong to the first pass, the last three to the second, which ran
    // without a SignInAsGuest() call.
    EXPECT_EQ(
        (std::vector<std::string>{"login_kakao", "player_data_req", "login_kakao", "save_data", "player_data_req"}),
        Scripts());
}

// Signs in through the publisher instead of the guest button. This road sends cs_login and
// random_friends first and then joins the guest's: login_kakao, player_data_req and the lobby.
TEST_F(StartupE2E, PlatformAccountRoad)
{
    SkipPatching();
    ASSERT_TRUE(driver.StartToLoginButtons(kStartupFrames));
    PublisherScript::SignIn(PublisherScript::Account());
    ASSERT_TRUE(driver.RunUntil([this] { return HandedOver(); }, kStartupFrames));
    EXPECT_EQ((std::vector<std::string>{"cs_login", "random_friends", "login_kakao", "player_data_req"}), Scripts());
    EXPECT_EQ(kLobbyScene, driver.SceneIndex());
}

// Three refusals, two seconds apart: the message, the log-in buttons again and no fourth
// request.
TEST_F(StartupE2E, RefusedPlayerData)
{
    SkipPatching();
    // One refusal for each of the three expected attempts, queued before the tap because the
    // retries follow by themselves.
    for (int attempt = 0; attempt < 3; ++attempt)
        servers.Server().QueueReply("player_data_req", XmlReply().Int("bySuccess", 0).Text("szMessage", ""));
    ASSERT_TRUE(driver.StartToLoginButtons(kStartupFrames));
    ASSERT_TRUE(driver.SignInAsGuest());
    auto messageShown = [] {
        for (const PopupListing& popup : PopupInspector::List())
            if (popup.type == kPopupMessageBox && popup.text == "The network is unstable.")
                return true;
        return false;
    };
    ASSERT_TRUE(driver.RunUntil(messageShown, kStartupFrames));
    // The message shows before the step goes back, hence one more frame before the step is
    // checked.
    driver.Frame();
    // Step 22 shows the buttons again at once (the title logo faded in long ago): back in 21.
    EXPECT_EQ(SceneUpdate::kStepLogin, driver.Step());
    EXPECT_TRUE(driver.StartupScene()->AreLoginButtonsShown());
    EXPECT_FALSE(SocialManager::GetInstance()->IsLoggedIn());
    // Runs on after the message to give a further retry the chance to go out; the count must stay
    // at 3.
    driver.Frames(300);
    EXPECT_EQ(3, servers.CountRequests("/gs/player_data_req.php"));
    EXPECT_EQ(kStartupScene, driver.SceneIndex());
}

} // namespace
