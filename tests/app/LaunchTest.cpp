/*
 * These tests launch the app delegate on a test host and check what the launch leaves in shared
 * state: the engine's globals, the SDK manager, the crash client's recorded calls, the keychain
 * and the player's data. LaunchedApp launches as it is constructed, so tests that need a setting
 * or keychain entry in place beforehand build TestRoots, AppDelegate and TestAppHost themselves
 * and call Run afterwards. Frames and queued main tasks advance only when a test asks for them.
 */
#include "app/AppDelegate.h"
#include "app/VantrelView.h"
#include "app/VantrelViewController.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/device/VtNotificationManager.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtEngine.h"
#include "engine/scene/VantrelSceneManager.h"
#include "engine/scene/VtSceneEvent.h"
#include "game/foundation/player/UserDataManager.h"
#include "port/app/Application.h"
#include "port/app/DisplayLink.h"
#include "port/app/RemoteNotifications.h"
#include "port/clients/CallRecorder.h"
#include "port/clients/CrashReportClient.h"
#include "port/core/Settings.h"
#include "port/keychain/KeychainStore.h"
#include "sdk/core/CVAppDelegate.h"
#include "sdk/session/CVManager.h"
#include "tests/support/app/LaunchedApp.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace {

using testsupport::LaunchedApp;

TEST(Launch, LogicalHeightFollowsTheScreensAspectRatio)
{
    struct Case {
        double width, height;
        int logicalHeight;
    };
    // Heights scale to a width of 800: 1024x768 gives 800 * 768 / 1024 = 600. The uneven cases pin
    // the rounding: 960x640 gives 533.3 and expects 534, while 1136x640 gives 450.7 and expects
    // 450, so neither rounding up, down nor to the nearest whole number fits both.
    const Case cases[] = {
        {1024, 768, 600}, {960, 640, 534}, {1136, 640, 450}, {800, 480, 480}, {2048, 1536, 600}, {1280, 720, 450},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.logicalHeight, AppDelegate::LogicalHeightFor(c.width, c.height)) << c.width << "x" << c.height;
}

TEST(Launch, AScreenWithoutSizeKeeps480AndSaysSo)
{
    testsupport::LogCapture log;
    // No launch runs in this test, so debug output is switched on by hand before the message is
    // expected.
    VtDebug_Enable(1);
    EXPECT_EQ(480, AppDelegate::LogicalHeightFor(0, 0));
    EXPECT_TRUE(log.Contains("AppDelegate : no device size"));
}

TEST(Launch, SetsUpAStretched800WideScreenOnTheWindow)
{
    LaunchedApp launched(1024, 768);
    const VtRect logical = VtDevice_GetScreenRect();
    EXPECT_EQ(800, logical.width);
    EXPECT_EQ(600, logical.height);
    EXPECT_EQ(1, VtDevice_GetFitMode());
    // The view keeps the window's own size while the logical screen is 800x600; here both axes
    // scale by 1.28.
    EXPECT_EQ(1024, launched.app.View()->Frame().width);
    EXPECT_EQ(768, launched.app.View()->Frame().height);
}

TEST(Launch, StartsTheEngineTheFirstSceneAndTheFrames)
{
    LaunchedApp launched;
    EXPECT_EQ(launched.app.ViewController(), VtEngine_GetViewController());
    EXPECT_EQ(launched.app.View(), VtEngine_GetView());
    EXPECT_EQ(VantrelSceneManager::GetInstance(), VtEngine_GetSceneManager());
    EXPECT_TRUE(launched.app.View()->HasDisplayLink());
    EXPECT_TRUE(VtDebug_IsEnabled());
    // The application's delegate is the SDK's proxy, and the manager's delegate is the app, so
    // system callbacks pass through the proxy before they reach the game.
    EXPECT_EQ(CVManager::sharedInstance().cvAppDelegate().get(), port::Application::sharedApplication().delegate());
    EXPECT_EQ(&launched.app, CVManager::sharedInstance().delegate());
    EXPECT_EQ(std::vector<std::string>{"enable 9c04ab7f1e6d28a3b05fc9e1"}, port::CrashReportClient::Recorder().Calls());

    launched.Frame();
    // The whole sequence is compared, so one frame must initialize the first scene before updating
    // and drawing it, with no other event logged.
    EXPECT_EQ((std::vector<std::string>{"First.initialize", "First.update", "First.draw"}), launched.log.Sequence());
}

TEST(Launch, ASecondLaunchCreatesNothing)
{
    LaunchedApp launched;
    VantrelViewController* controller = launched.app.ViewController();

    EXPECT_TRUE(launched.app.application_didFinishLaunchingWithOptions(port::Application::sharedApplication(),
                                                                       Json::Value(Json::objectValue)));

    EXPECT_EQ(controller, launched.app.ViewController());
    EXPECT_EQ(controller, VtEngine_GetViewController());
    // A second live link would mean the repeated launch had started another source of frames.
    EXPECT_EQ(1, port::DisplayLink::LiveCount());
    EXPECT_EQ(&launched.app, CVManager::sharedInstance().delegate());
    EXPECT_EQ(1u, port::CrashReportClient::Recorder().Calls().size());
    launched.Frame();
    // The count is taken after a frame, since a scene wrongly started again would only be
    // initialized once frames run.
    EXPECT_EQ(1, launched.log.Count("First", VtSceneEvent_Type_Initialize));
}

TEST(Launch, TheCrashReportAppIdIsASetting)
{
    // Declared first, so it is destroyed last, after the host and the app.
    testsupport::TestRoots roots;
    // Must be set before Run, because the launch itself enables crash reporting; the value
    // replaces the default id.
    port::Settings::Set("crash_app_id", "0123abcd");
    AppDelegate app;
    testsupport::TestAppHost host;
    host.Run(app);
    EXPECT_EQ(std::vector<std::string>{"enable 0123abcd"}, port::CrashReportClient::Recorder().Calls());
}

TEST(Launch, TheDeviceIdComesFromTheKeychainWhenStored)
{
    testsupport::TestRoots roots;
    // The entry has to exist before the launch, which otherwise makes and stores a new id.
    ASSERT_EQ(port::KeychainStore::kSuccess, port::KeychainStore::Write("Glimmerfolk", "UUID", "kept-device-id"));
    AppDelegate app;
    testsupport::TestAppHost host;
    host.Run(app);
    EXPECT_STREQ("kept-device-id", UserDataManager::GetInstance()->GetDeviceId());
}

TEST(Launch, ANewDeviceIdIsStoredPrivatelyInTheKeychain)
{
    LaunchedApp launched;
    const std::string deviceId = UserDataManager::GetInstance()->GetDeviceId();
    EXPECT_EQ(36u, deviceId.size());
    std::string stored;
    ASSERT_EQ(port::KeychainStore::kSuccess, port::KeychainStore::Read("Glimmerfolk", "UUID", &stored));
    EXPECT_EQ(deviceId, stored);

    struct stat info;
    ASSERT_EQ(0, ::stat(port::KeychainStore::Folder().c_str(), &info));
    // The mask drops the file type bits that stat also returns, leaving the permissions: 0700
    // gives the folder to its owner alone.
    EXPECT_EQ(0700u, info.st_mode & 0777);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(port::KeychainStore::Folder())) {
        ASSERT_EQ(0, ::stat(entry.path().c_str(), &info));
        EXPECT_EQ(0600u, info.st_mode & 0777) << entry.path();
        ++files;
    }
    // An empty folder would pass the loop without checking anything, so the count proves that one
    // file was examined.
    EXPECT_EQ(1, files);
}

TEST(Launch, ThePushTokenReachesTheGameThroughTheProxy)
{
    testsupport::TestRoots roots;
    port::Settings::Set("push_token", "0a1b2c3d4e5f6a7b");
    AppDelegate app;
    testsupport::TestAppHost host;
    host.Run(app);
    EXPECT_EQ(7, port::RemoteNotifications::RequestedTypes());
    // The token arrives through a task queued for the main thread, so it must be run before either
    // reader below is checked.
    EXPECT_TRUE(host.RunPendingMainTasks());
    EXPECT_STREQ("0a1b2c3d4e5f6a7b", VtNotificationManager::GetInstance()->DeviceToken_Get());
    // A token that never arrived compares as "(null)" and fails the check readably.
    EXPECT_EQ("0a1b2c3d4e5f6a7b", CVManager::sharedInstance().deviceToken().value_or("(null)"));
}

TEST(Launch, TheGameAnswersTheOrientationQuestionThroughTheProxy)
{
    LaunchedApp launched;
    port::Application& application = port::Application::sharedApplication();
    // The question goes to the application's delegate, not to launched.app directly, so the answer
    // has to come back through the proxy.
    EXPECT_EQ(26, application.delegate()->application_supportedInterfaceOrientationsForWindow(application));
}

} // namespace
