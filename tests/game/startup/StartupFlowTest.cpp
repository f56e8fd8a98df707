#include "engine/scene/RXProjectSceneMain.h"
#include "engine/sprite/VtSpriteNData.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/ServerList.h"
#include "game/social/networks/SocialCorvaneS.h"
#include "game/startup/SceneUpdate.h"
#include "port/app/MainThreadQueue.h"
#include "tests/support/app/StartupDriver.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/standins/PublisherScript.h"
#include "tests/support/net/StartupServers.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/tables/MinimumGameData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::FakeReplyOptions;
using testsupport::MinimumGameData;
using testsupport::PopupInspector;
using testsupport::PublisherScript;
using testsupport::StartupDriver;
using testsupport::StartupServers;

constexpr int kFlowFrames = 600;

// Nothing answers until the server stops.
FakeReplyOptions Stalled()
{
    // The request is still counted when it arrives, so a test can wait for it and know that the
    // answer is outstanding.
    FakeReplyOptions options;
    options.held = true;
    return options;
}

// No SetUp() starts the scene: each test does so itself, because planted tables, a platform
// failure or a held answer have to be there before it.
class StartupFlow : public ::testing::Test {
  protected:
    bool HasGameServer() const { return ServerList::GetInstance()->GetRandomServer() != nullptr; }

    // Starts the scene and runs until the server list has been read.
    void StartPastServerList()
    {
        driver.Start();
        ASSERT_TRUE(driver.RunUntil([this] { return HasGameServer(); }, kFlowFrames));
    }

    void PlantTables(const MinimumGameData& tables)
    {
        std::string error;
        ASSERT_TRUE(tables.WriteInto(driver.SaveFolder(), &error)) << error;
    }

    // Frames spent in step 19 until it leaves it (at most 100).
    int FramesOfTableLoading()
    {
        // Jumps straight into the step, so the scene must already be running. The frame that
        // leaves the step is counted too; 100 is the cap that ends the loop when the step is never
        // left.
        driver.StartupScene()->SetStep(SceneUpdate::kStepTables);
        int frames = 0;
        while (driver.Step() == SceneUpdate::kStepTables && frames < 100) {
            driver.Frame();
            ++frames;
        }
        return frames;
    }

    static void CloseFailureAlert()
    {
        static_cast<SocialCorvaneS*>(SocialManager::GetInstance()->GetNetwork())->CloseNetworkFailAlert();
    }

    bool LoginMessageShown() const
    {
        for (const auto& popup : PopupInspector::List())
            if (popup.type == kPopupMessageBox && popup.text == "Sign-in cancelled.")
                return true;
        return false;
    }

    StartupDriver driver;
    StartupServers servers{driver.Roots().Base() + "/content", MinimumGameData()};
};

TEST_F(StartupFlow, PlantedTablesLoadInFourteenFramesAndReachTheSignIn)
{
    ASSERT_EQ("", servers.Error());
    PlantTables(MinimumGameData());
    StartPastServerList();
    EXPECT_FALSE(VtSpriteNData::GetPackSwitch()) << "the scene starts on the bundle's sprite files";

    // 14 includes the frame on which the step changes: thirteen frames end still in the step and
    // the fourteenth ends in kStepSignIn.
    EXPECT_EQ(14, FramesOfTableLoading());
    EXPECT_EQ(SceneUpdate::kStepSignIn, driver.Step());
    EXPECT_TRUE(VtSpriteNData::GetPackSwitch()) << "the last table step switches to the patched sprite pack";

    driver.Frame();
    EXPECT_EQ(SceneUpdate::kStepLoginButtons, driver.Step()) << "nobody is signed in yet";
    EXPECT_FALSE(driver.StartupScene()->AreLoginButtonsShown());
    ASSERT_TRUE(driver.RunUntil([this] { return driver.Step() == SceneUpdate::kStepLogin; }, 200));
    EXPECT_TRUE(driver.StartupScene()->AreLoginButtonsShown()) << "after the title logo has faded in";
}

TEST_F(StartupFlow, AMissingTableAsksForPatchInformationAgain)
{
    MinimumGameData tables;
    tables.Omit("maplist");
    PlantTables(tables);
    StartPastServerList();
    // Patch information may have been requested before, so only a rise above this count proves a
    // new request. It is read ahead of the table loading, which may itself lead to one.
    const int before = servers.CountRequests("/gs/patch_information_real.php");

    EXPECT_EQ(5, FramesOfTableLoading()) << "four tables load, the fifth is missing";
    EXPECT_EQ(SceneUpdate::kStepPatchInfoWait, driver.Step());
    ASSERT_TRUE(
        driver.RunUntil([&] { return servers.CountRequests("/gs/patch_information_real.php") > before; }, kFlowFrames));
    EXPECT_TRUE(driver.Log().Contains("SceneUpdate : game table step failed (5)"));
}

// Before the platform is ready, and after it failed, the scene neither reads the server
// list nor moves its flow; once ready it goes on. A failure also opens the network-failure
// alert, which holds the scene as well; it is closed here before the ready report.
TEST_F(StartupFlow, NothingHappensUntilThePlatformIsReady)
{
    PublisherScript::PlatformFailure();
    driver.Start();
    // The result is not asserted, because the checks below have to hold whether or not the list
    // was requested: the step has not moved, no list has been read and there is no footer text.
    driver.RunUntil([&] { return servers.CountRequests(StartupServers::kServerListPath) > 0; }, kFlowFrames);
    driver.Frames(120);
    EXPECT_EQ(SceneUpdate::kStepStart, driver.Step());
    EXPECT_FALSE(HasGameServer()) << "the server list is not read";
    EXPECT_EQ(nullptr, driver.StartupScene()->GetFooterText());

    CloseFailureAlert();
    PublisherScript::PlatformReady();
    ASSERT_TRUE(driver.RunUntil([this] { return driver.Step() == SceneUpdate::kStepEmblem; }, kFlowFrames));
    driver.Frames(10);
    PublisherScript::PlatformFailure();
    driver.Frames(120);
    EXPECT_EQ(SceneUpdate::kStepEmblem, driver.Step()) << "the fade-out waits while the platform is down";
    EXPECT_EQ(0, servers.CountRequests(StartupServers::kNoticesPath));

    CloseFailureAlert();
    PublisherScript::PlatformReady();
    EXPECT_TRUE(driver.RunUntil([&] { return servers.CountRequests(StartupServers::kNoticesPath) > 0; }, 200));
}

TEST_F(StartupFlow, TheFrameThatReadsTheServerListDoesNothingElse)
{
    driver.Start();
    ASSERT_TRUE(
        driver.RunUntil([&] { return servers.CountRequests(StartupServers::kServerListPath) > 0; }, kFlowFrames));
    // Goes by single frames instead of RunUntil(), because the step is compared before and after
    // each one. The frame that brings the server list is checked behind the loop; the limit of
    // 5000 ends a loop that never gets a list.
    while (!HasGameServer() && driver.Host().FrameCount() < 5000) {
        const int step = driver.Step();
        driver.Frame();
        if (!HasGameServer()) {
            ASSERT_EQ(step, driver.Step());
        }
    }
    ASSERT_TRUE(HasGameServer());
    EXPECT_EQ(SceneUpdate::kStepStart, driver.Step()) << "the reading frame moved the flow";
    EXPECT_NE(nullptr, driver.StartupScene()->GetFooterText());
    // Only the frame after the reading one moves the flow on.
    driver.Frame();
    EXPECT_EQ(SceneUpdate::kStepFadeIn, driver.Step());
}

// Sign-in results matter from the sign-in step on; earlier they are taken and dropped.
TEST_F(StartupFlow, ASignInResultDuringTableLoadingIsDroppedAndLaterShowsTheMessage)
{
    PlantTables(MinimumGameData());
    StartPastServerList();
    driver.StartupScene()->SetStep(SceneUpdate::kStepTables);
    driver.Frames(3);
    PublisherScript::SignInFailed();
    driver.Frame();
    EXPECT_EQ(SceneUpdate::kStepTables, driver.Step());
    // Taking the code also clears it, so -1 means that none was left.
    EXPECT_EQ(-1, SocialManager::GetInstance()->TakeResultCode()) << "the scene took the code";
    EXPECT_FALSE(LoginMessageShown());
    ASSERT_TRUE(driver.RunUntil([this] { return driver.Step() == SceneUpdate::kStepLogin; }, 200));

    PublisherScript::SignInFailed();
    driver.Frame();
    EXPECT_TRUE(LoginMessageShown());
    EXPECT_EQ(SceneUpdate::kStepSignIn, driver.Step());
    // The first message is still open when the cancellation comes in. The count takes in message
    // boxes with any text, so a second one with other words would show as well.
    PublisherScript::SignInCancelled();
    driver.Frame();
    int messages = 0;
    for (const auto& popup : PopupInspector::List())
        messages += popup.type == kPopupMessageBox ? 1 : 0;
    EXPECT_EQ(1, messages) << "one log-in message at a time";
}

TEST_F(StartupFlow, AReplyOfAnIdTheSceneDidNotSendIsLeftForItsOwner)
{
    StartPastServerList();
    servers.Server().QueueReply("item_shop_contents_buy", testsupport::XmlReply().Int("bySuccess", 1));
    const std::string url = servers.Server().GameBase() + "item_shop_contents_buy.php";
    // Sent by the test under id 60; WaitFor() makes sure the server has the request before the
    // scene's own flow is followed.
    RXHttp::GetInstance()->Request(60, url.c_str(), "?seq=1");
    ASSERT_TRUE(servers.Server().WaitFor("item_shop_contents_buy", testsupport::kWaitLimitSeconds));

    ASSERT_TRUE(driver.RunUntil([this] { return driver.Step() == SceneUpdate::kStepPatchInfoWait; }, kFlowFrames))
        << "the flow goes on past the foreign reply";
    // The response is looked up by its id. Had the scene taken it, the lookup would keep giving
    // null and the wait would run out.
    EXPECT_TRUE(driver.RunUntil([] { return RXHttp::GetInstance()->TakeResponseById(60) != nullptr; }, kFlowFrames))
        << "the reply is still there for its owner";
}

class StartupFlowTeardown : public StartupFlow, public ::testing::WithParamInterface<const char*> {};

// The scene goes while its content-server download still waits for an answer.
TEST_P(StartupFlowTeardown, DestroyingTheSceneMidDownloadIsClean)
{
    const std::string stalledPath = GetParam();
    // Has to be set before Start(), or the scene could get the normal answer first.
    servers.Server().ServeFile(stalledPath, "{\"ret\":0}", Stalled());
    driver.Start();
    ASSERT_TRUE(driver.RunUntil([&] { return servers.CountRequests(stalledPath) > 0; }, kFlowFrames));
    RXProjectSceneMain::ChangeScene(4);
    ASSERT_TRUE(driver.RunUntil([this] { return driver.SceneIndex() == 4; }, 200));
    EXPECT_EQ(nullptr, driver.StartupScene());
    // Stopping the server lets go of the held answer only after the scene is gone. The frames that
    // follow give that late result time to be handled with no scene to receive it.
    servers.Server().Stop();
    driver.Frames(30);
    EXPECT_FALSE(driver.Log().Contains("can not deleted"));
}

INSTANTIATE_TEST_SUITE_P(Downloads, StartupFlowTeardown,
                         ::testing::Values(StartupServers::kServerListPath, StartupServers::kNoticesPath));

} // namespace
