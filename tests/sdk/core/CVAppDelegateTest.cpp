/*
 * Checks the proxy that stands between the application and the game's own delegate. Each
 * application event goes to the proxy, which passes it to the game's delegate if that implements
 * it and otherwise answers with a default. The configured authentication type adds a Kakao or
 * Facebook session that sees some events as well, and in Kakao mode it can answer in place of the
 * game. Proxy, settings and port clients are shared state, so a test first writes its
 * configuration, then sets the delegate, and only then sends events.
 */
#include "sdk/core/CVAppDelegate.h"

#include "port/app/Application.h"
#include "port/app/RemoteNotifications.h"
#include "port/clients/CallRecorder.h"
#include "port/clients/FacebookClient.h"
#include "port/clients/KakaoClient.h"
#include "port/core/Settings.h"
#include "port/plist/UserDefaults.h"
#include "sdk/session/CVManager.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/recorders/RecordingAppDelegate.h"
#include "tests/support/app/standins/KakaoScript.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <functional>

namespace {

using port::AppDelegateEvent;
using port::Application;
using testsupport::RecordingAppDelegate;

// Gives boolean answers the text form used in the event table, so that answers of different types
// can be compared as strings.
std::string Flag(bool value)
{
    return value ? "YES" : "NO";
}

// Starts each test with a new SDK instance and known orientations. Proxy() looks the proxy up on
// each use, so no reference to one from before a shutdown is kept.
class CVAppDelegateTest : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        // These three give the default mask 26 in the event table. UIKit's mask has one bit per
        // orientation: portrait is 2, landscape right 8 and landscape left 16, and 2 + 8 + 16 =
        // 26.
        port::Settings::Set("supported_orientations", "UIInterfaceOrientationPortrait,"
                                                      "UIInterfaceOrientationLandscapeLeft,"
                                                      "UIInterfaceOrientationLandscapeRight");
        // The proxy reads the orientations when it is made: the SDK starts over with them.
        CVManager::sharedInstance().shutDown();
        // Clears an earlier registration, so that the launch test sees the types requested by its
        // own launch.
        port::RemoteNotifications::Unregister();
    }

    static CVAppDelegate& Proxy() { return *CVManager::sharedInstance().cvAppDelegate(); }
    static Application& App() { return Application::sharedApplication(); }

    // The configuration list with that type, read through the settings call.
    static void Configure(const std::optional<std::string>& auth, const std::optional<std::string>& clientId = {},
                          const std::optional<std::string>& secret = {})
    {
        // The list must be written first, since the settings call below reads it by name.
        testsupport::SdkFixtures::WriteConfigurationList(
            testsupport::SdkFixtures::kListName,
            testsupport::SdkFixtures::ConfigurationList("http://sdk.publisher.test/div2", auth, true));
        // The client ID and secret are arguments of the call and not part of the list. Whether the
        // proxy keeps them depends on the authentication type it reads.
        Proxy().corvaneSettingWithAuthentication_clientID_clientSecret(std::string(testsupport::SdkFixtures::kListName),
                                                                       clientId, secret);
    }

    // Looks for one exact call anywhere in the record, for tests where other calls may surround
    // it.
    static bool Contains(const std::vector<std::string>& calls, const std::string& call)
    {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

// One application event with the way to send it and what is expected back. The same row serves
// with and without a delegate, which is why it holds two answers.
struct EventCase {
    AppDelegateEvent event;
    // The entry the recording delegate should write, including any argument it notes, such as the
    // address or the device token.
    const char* received;
    // The answer when the delegate implements the event. Where there is one, it differs from the
    // default, so the test can tell who answered. Events without a return value use "-" in both
    // places.
    const char* delegateAnswer;
    // The proxy's own answer when there is no delegate or the delegate does not implement the
    // event.
    const char* defaultAnswer;
    // Calls the matching proxy method and turns its answer into text.
    std::function<std::string(::CVAppDelegate&, Application&)> send;
};

// Builds one row per delegate event. Adding an event to the port means adding a row, as the first
// test compares the table's size with the port's event count.
std::vector<EventCase> EventTable()
{
    using P = ::CVAppDelegate;
    using A = Application;
    // A null value stands in for options, payloads and coders, whose content these rows do not
    // look at. The lambdas capture it by value, because they outlive this function.
    const Json::Value none;
    // Makes a fetch completion that stores its result through the pointer. The target must live
    // until the completion has run, and here it is a local of the calling lambda.
    auto fetchAnswer = [](int* answer) { return [answer](int result) { *answer = result; }; };
    return {
        {AppDelegateEvent::DidFinishLaunching, "didFinishLaunching", "-", "-",
         [](P& p, A& a) {
             p.applicationDidFinishLaunching(a);
             return "-";
         }},
        {AppDelegateEvent::WillFinishLaunchingWithOptions, "willFinishLaunchingWithOptions", "NO", "YES",
         [none](P& p, A& a) { return Flag(p.application_willFinishLaunchingWithOptions(a, none)); }},
        {AppDelegateEvent::DidFinishLaunchingWithOptions, "didFinishLaunchingWithOptions", "NO", "YES",
         [none](P& p, A& a) { return Flag(p.application_didFinishLaunchingWithOptions(a, none)); }},
        {AppDelegateEvent::DidBecomeActive, "didBecomeActive", "-", "-",
         [](P& p, A& a) {
             p.applicationDidBecomeActive(a);
             return "-";
         }},
        {AppDelegateEvent::WillResignActive, "willResignActive", "-", "-",
         [](P& p, A& a) {
             p.applicationWillResignActive(a);
             return "-";
         }},
        {AppDelegateEvent::HandleOpenURL, "handleOpenURL app://a", "NO", "YES",
         [](P& p, A& a) { return Flag(p.application_handleOpenURL(a, "app://a")); }},
        {AppDelegateEvent::OpenURL, "openURL app://b", "NO", "YES",
         [none](P& p, A& a) {
             // A separate event from the older handleOpenURL, with its own address, so that a
             // proxy mixing the two up would show in the record.
             return Flag(p.application_openURL_sourceApplication_annotation(a, "app://b", std::string("src"), none));
         }},
        {AppDelegateEvent::DidReceiveMemoryWarning, "didReceiveMemoryWarning", "-", "-",
         [](P& p, A& a) {
             p.applicationDidReceiveMemoryWarning(a);
             return "-";
         }},
        {AppDelegateEvent::WillTerminate, "willTerminate", "-", "-",
         [](P& p, A& a) {
             p.applicationWillTerminate(a);
             return "-";
         }},
        {AppDelegateEvent::SignificantTimeChange, "significantTimeChange", "-", "-",
         [](P& p, A& a) {
             p.applicationSignificantTimeChange(a);
             return "-";
         }},
        {AppDelegateEvent::WillChangeStatusBarOrientation, "willChangeStatusBarOrientation", "-", "-",
         [](P& p, A& a) {
             p.application_willChangeStatusBarOrientation_duration(a, 3, 0.3);
             return "-";
         }},
        {AppDelegateEvent::DidChangeStatusBarOrientation, "didChangeStatusBarOrientation", "-", "-",
         [](P& p, A& a) {
             p.application_didChangeStatusBarOrientation(a, 1);
             return "-";
         }},
        {AppDelegateEvent::WillChangeStatusBarFrame, "willChangeStatusBarFrame", "-", "-",
         [](P& p, A& a) {
             p.application_willChangeStatusBarFrame(a, port::AppFrame());
             return "-";
         }},
        {AppDelegateEvent::DidChangeStatusBarFrame, "didChangeStatusBarFrame", "-", "-",
         [](P& p, A& a) {
             p.application_didChangeStatusBarFrame(a, port::AppFrame());
             return "-";
         }},
        {AppDelegateEvent::DidRegisterForRemoteNotifications, "didRegisterForRemoteNotifications <0a1b2c3d>", "-", "-",
         [](P& p, A& a) {
             // The record expects the token in its description form, with the angle brackets.
             p.application_didRegisterForRemoteNotificationsWithDeviceToken(a, "<0a1b2c3d>");
             return "-";
         }},
        {AppDelegateEvent::DidFailToRegisterForRemoteNotifications, "didFailToRegisterForRemoteNotifications why", "-",
         "-",
         [](P& p, A& a) {
             p.application_didFailToRegisterForRemoteNotificationsWithError(a, "why");
             return "-";
         }},
        {AppDelegateEvent::DidReceiveRemoteNotification, "didReceiveRemoteNotification", "-", "-",
         [none](P& p, A& a) {
             p.application_didReceiveRemoteNotification(a, none);
             return "-";
         }},
        {AppDelegateEvent::DidReceiveLocalNotification, "didReceiveLocalNotification", "-", "-",
         [none](P& p, A& a) {
             p.application_didReceiveLocalNotification(a, none);
             return "-";
         }},
        {AppDelegateEvent::DidReceiveRemoteNotificationWithFetch, "didReceiveRemoteNotificationWithFetch", "0", "1",
         [none, fetchAnswer](P& p, A& a) {
             // Starts at -1, which matches neither expected answer, so a completion that is not
             // called shows up. The delegate gives 0 and the proxy 1, UIKit's values for new data
             // and no data. The answer is read right after the call, so the completion must run
             // within it.
             int answer = -1;
             p.application_didReceiveRemoteNotification_fetchCompletionHandler(a, none, fetchAnswer(&answer));
             return std::to_string(answer);
         }},
        {AppDelegateEvent::PerformFetch, "performFetch", "0", "1",
         [fetchAnswer](P& p, A& a) {
             // Same scheme as for the notification with fetch: -1 would mean that the completion
             // did not run before the call returned.
             int answer = -1;
             p.application_performFetchWithCompletionHandler(a, fetchAnswer(&answer));
             return std::to_string(answer);
         }},
        {AppDelegateEvent::HandleEventsForBackgroundURLSession, "handleEventsForBackgroundURLSession", "not completed",
         "completed",
         [](P& p, A& a) {
             // The recording delegate leaves the completion uncalled, so "not completed" is the
             // expected answer with it. Without such a delegate the proxy must call it itself.
             bool completed = false;
             p.application_handleEventsForBackgroundURLSession_completionHandler(a, "session",
                                                                                 [&completed] { completed = true; });
             return std::string(completed ? "completed" : "not completed");
         }},
        {AppDelegateEvent::DidEnterBackground, "didEnterBackground", "-", "-",
         [](P& p, A& a) {
             p.applicationDidEnterBackground(a);
             return "-";
         }},
        {AppDelegateEvent::WillEnterForeground, "willEnterForeground", "-", "-",
         [](P& p, A& a) {
             p.applicationWillEnterForeground(a);
             return "-";
         }},
        {AppDelegateEvent::ProtectedDataWillBecomeUnavailable, "protectedDataWillBecomeUnavailable", "-", "-",
         [](P& p, A& a) {
             p.applicationProtectedDataWillBecomeUnavailable(a);
             return "-";
         }},
        {AppDelegateEvent::ProtectedDataDidBecomeAvailable, "protectedDataDidBecomeAvailable", "-", "-",
         [](P& p, A& a) {
             p.applicationProtectedDataDidBecomeAvailable(a);
             return "-";
         }},
        {AppDelegateEvent::SupportedInterfaceOrientationsForWindow, "supportedInterfaceOrientations", "1", "26",
         [](P& p, A& a) { return std::to_string(p.application_supportedInterfaceOrientationsForWindow(a)); }},
        {AppDelegateEvent::ViewControllerWithRestorationIdentifierPath, "viewControllerWithRestorationIdentifierPath",
         "controller", "none",
         [none](P& p, A& a) {
             // The pointer is reduced to whether there is one, since only its presence tells the
             // delegate's answer from the default.
             return std::string(p.application_viewControllerWithRestorationIdentifierPath_coder(a, {"x"}, none)
                                    ? "controller"
                                    : "none");
         }},
        {AppDelegateEvent::ShouldSaveApplicationState, "shouldSaveApplicationState", "YES", "NO",
         [none](P& p, A& a) { return Flag(p.application_shouldSaveApplicationState(a, none)); }},
        {AppDelegateEvent::ShouldRestoreApplicationState, "shouldRestoreApplicationState", "YES", "NO",
         [none](P& p, A& a) { return Flag(p.application_shouldRestoreApplicationState(a, none)); }},
        {AppDelegateEvent::WillEncodeRestorableState, "willEncodeRestorableState", "-", "-",
         [none](P& p, A& a) {
             p.application_willEncodeRestorableStateWithCoder(a, none);
             return "-";
         }},
        {AppDelegateEvent::DidDecodeRestorableState, "didDecodeRestorableState", "-", "-",
         [none](P& p, A& a) {
             p.application_didDecodeRestorableStateWithCoder(a, none);
             return "-";
         }},
    };
}

// Runs with an authentication type that is neither Kakao nor Facebook, so the answers come from
// the delegate alone.
TEST_F(CVAppDelegateTest, EachEventReachesADelegateThatImplementsIt)
{
    Configure(std::string("corvanes"));
    const std::vector<EventCase> table = EventTable();
    // Fails when the port gains an event that has no row, and must stop the test because the
    // coverage claimed by its name would no longer hold.
    ASSERT_EQ(static_cast<size_t>(port::kAppDelegateEventCount), table.size());
    RecordingAppDelegate game;
    CVManager::sharedInstance().setDelegate(&game);
    for (const EventCase& c : table) {
        EXPECT_EQ(c.delegateAnswer, c.send(Proxy(), App())) << c.received;
        // Must stop the test on an empty record, since back() on an empty vector is undefined.
        ASSERT_FALSE(game.Received().empty()) << c.received;
        EXPECT_EQ(c.received, game.Received().back());
    }
    // Comparing the last entry alone would miss an event delivered twice. The total shows that
    // each row caused exactly one entry.
    EXPECT_EQ(table.size(), game.Received().size());
}

// Two situations must behave alike: no delegate at all, and a delegate that implements none of the
// events.
TEST_F(CVAppDelegateTest, WithoutAnImplementingDelegateTheDefaultsAnswer)
{
    Configure(std::string("corvanes"));
    // An empty set of events makes a recorder that is present but implements nothing.
    RecordingAppDelegate silent(std::set<AppDelegateEvent>{});
    for (port::ApplicationDelegate* game :
         {static_cast<port::ApplicationDelegate*>(nullptr), static_cast<port::ApplicationDelegate*>(&silent)}) {
        CVManager::sharedInstance().setDelegate(game);
        for (const EventCase& c : EventTable())
            EXPECT_EQ(c.defaultAnswer, c.send(Proxy(), App())) << c.received << (game ? " (silent)" : " (none)");
    }
    // The proxy has to ask whether an event is implemented before it calls, so nothing may have
    // been recorded.
    EXPECT_TRUE(silent.Received().empty());
}

// Needs no game delegate: the proxy does both steps itself during the launch.
TEST_F(CVAppDelegateTest, TheLaunchRegistersForPushesAndKeepsTheOptions)
{
    Configure(std::string("corvanes"));
    Json::Value options(Json::objectValue);
    // Puts a push payload into the options, as when a notification opened the app. The manager
    // must hand back the whole value unchanged.
    options[port::RemoteNotifications::kLaunchOptionsKey]["aps"]["alert"] = "hi";
    EXPECT_TRUE(Proxy().application_didFinishLaunchingWithOptions(App(), options));
    // Badge 1, sound 2 and alert 4 combined in UIKit's notification types.
    EXPECT_EQ(7, port::RemoteNotifications::RequestedTypes());
    EXPECT_EQ(options, CVManager::sharedInstance().launchOptions());
}

TEST_F(CVAppDelegateTest, AnyCaseOfKakaoSelectsTheKakaoHooks)
{
    for (const char* auth : {"kakao", "Kakao", "KAKAO"}) {
        Configure(std::string(auth), std::string("12345"), std::string("secret"));
        EXPECT_EQ("12345", Proxy().clientID().value_or("(null)")) << auth;
        EXPECT_EQ("secret", Proxy().clientSecret().value_or("(null)")) << auth;
        EXPECT_EQ("kakao12345://exec", Proxy().redirectURL().value_or("(null)")) << auth;
    }
    // These follow the Kakao rounds on the same proxy, so they also show that a later
    // configuration drops the values kept before. An absent type counts as not Kakao.
    for (const std::optional<std::string>& auth :
         {std::optional<std::string>("facebook"), std::optional<std::string>("corvanes"),
          std::optional<std::string>()}) {
        // The ID and secret are passed here too, so their absence afterwards comes from the type
        // and not from missing arguments.
        Configure(auth, std::string("12345"), std::string("secret"));
        EXPECT_FALSE(Proxy().clientID()) << auth.value_or("(absent)");
        EXPECT_FALSE(Proxy().clientSecret());
        EXPECT_FALSE(Proxy().redirectURL());
    }
}

// The two ways of opening an address differ. For handleOpenURL the Kakao session's answer is
// returned and the game is not asked, while openURL shows the address to the session but returns
// the game's answer.
TEST_F(CVAppDelegateTest, InKakaoModeTheSessionAnswersHandleOpenUrl)
{
    testsupport::KakaoScript kakao;
    Configure(std::string("KAKAO"), std::string("12345"), std::string("secret"));
    RecordingAppDelegate game;
    CVManager::sharedInstance().setDelegate(&game);
    Json::Value options(Json::objectValue);
    // An address in the launch options must reach the session during the launch, without a
    // separate open event.
    options[Application::kLaunchOptionsURLKey] = "kakao12345://exec?launch=1";
    Proxy().application_didFinishLaunchingWithOptions(App(), options);
    // The launch also passes the configured client ID on to the Kakao client.
    EXPECT_EQ("12345", port::KakaoClient::ClientId().value_or("(null)"));
    EXPECT_TRUE(Contains(kakao.Calls(), "handleOpenURL kakao12345://exec?launch=1"));

    // Assigning a fresh recorder clears the launch entry while the object keeps its address, so
    // the pointer held by the manager stays valid.
    game = RecordingAppDelegate();
    // The scheme matches in any case, so "KAKAO12345" is accepted for the client ID 12345.
    EXPECT_TRUE(Proxy().application_handleOpenURL(App(), "KAKAO12345://exec?code=1"));
    // The session turns down an address of another scheme, and that refusal is final: the game
    // still does not receive it, as the next check shows.
    EXPECT_FALSE(Proxy().application_handleOpenURL(App(), "fb999://authorize"));
    EXPECT_TRUE(game.Received().empty());

    // False although the session received the address, because the recording delegate answers NO
    // to openURL.
    EXPECT_FALSE(Proxy().application_openURL_sourceApplication_annotation(App(), "kakao12345://exec?code=2",
                                                                          std::nullopt, Json::Value()));
    EXPECT_TRUE(Contains(kakao.Calls(), "handleOpenURL kakao12345://exec?code=2"));
    EXPECT_EQ(std::vector<std::string>{"openURL kakao12345://exec?code=2"}, game.Received());
}

// Facebook mode only adds an observer: the session sees addresses and activation first-hand, and
// the game still receives both events.
TEST_F(CVAppDelegateTest, InFacebookModeTheSessionSeesUrlsAndActivation)
{
    // Set before the configuration is read. The ID makes "fb777" the scheme that the session
    // accepts.
    port::Settings::Set("facebook_app_id", "777");
    Configure(std::string("Facebook"));
    RecordingAppDelegate game;
    CVManager::sharedInstance().setDelegate(&game);
    // The address fits the session's scheme, yet the result is the game's NO.
    EXPECT_FALSE(Proxy().application_handleOpenURL(App(), "fb777://authorize"));
    Proxy().applicationDidBecomeActive(App());
    EXPECT_EQ((std::vector<std::string>{"handleOpenURL fb777://authorize", "handleDidBecomeActive"}),
              port::FacebookClient::Recorder().Calls());
    EXPECT_EQ((std::vector<std::string>{"handleOpenURL fb777://authorize", "didBecomeActive"}), game.Received());
    // The scheme is compared without regard to case.
    EXPECT_TRUE(port::FacebookClient::ActiveSessionHandleOpenUrl("FB777://x"));
    // The whole scheme has to match: "fb7770" begins with "fb777" but belongs to another ID.
    EXPECT_FALSE(port::FacebookClient::ActiveSessionHandleOpenUrl("fb7770://x"));
}

// One token takes three forms. The manager keeps bare digits, Kakao and the game get the
// description with brackets and space, and the log shows only a length.
TEST_F(CVAppDelegateTest, TheTokenIsStoredAsDigitsWhileKakaoGetsItsDescription)
{
    testsupport::KakaoScript kakao;
    // The session is authenticated from the start, so the token can be registered with Kakao when
    // it arrives, without a login in between.
    kakao.StartAuthenticated("k");
    Configure(std::string("kakao"), std::string("12345"), std::string("secret"));
    RecordingAppDelegate game;
    CVManager::sharedInstance().setDelegate(&game);
    testsupport::LogCapture log;
    Proxy().application_didRegisterForRemoteNotificationsWithDeviceToken(App(), "<0a1b2c3d 4e5f6a7b>");
    // Brackets and the space are stripped: "<0a1b2c3d 4e5f6a7b>" becomes sixteen digits.
    EXPECT_EQ("0a1b2c3d4e5f6a7b", CVManager::sharedInstance().deviceToken().value_or("(null)"));
    EXPECT_EQ("<0a1b2c3d 4e5f6a7b>", port::KakaoClient::DeviceToken().value_or("(null)"));
    EXPECT_TRUE(Contains(kakao.Calls(), "registerDeviceToken <0a1b2c3d 4e5f6a7b>"));
    EXPECT_EQ(std::vector<std::string>{"didRegisterForRemoteNotifications <0a1b2c3d 4e5f6a7b>"}, game.Received());
    // Counts the description and not the digits: two brackets, one space and sixteen digits make
    // 19.
    EXPECT_TRUE(log.Contains("didRegisterForRemoteNotificationsWithDeviceToken:(19 characters)"));
    // The token itself must stay out of the log. Looking for its first group of digits catches
    // both the stored and the described form.
    EXPECT_FALSE(log.Contains("0a1b2c3d"));
}

// The launch must come before the login, so that the proxy is already following the session when
// its authentication changes.
TEST_F(CVAppDelegateTest, KakaoAuthenticationChangesKeepTheTokens)
{
    testsupport::KakaoScript kakao;
    // The name given here returns as a prefix of both tokens, "new-access" and "new-refresh".
    kakao.LoginSucceeds("new");
    Configure(std::string("kakao"), std::string("12345"), std::string("secret"));
    Proxy().application_didFinishLaunchingWithOptions(App(), Json::Value(Json::objectValue));
    port::KakaoClient::Login(nullptr);
    // The login finishes on a later turn, so the loop is pumped until the access token appears in
    // the user defaults. That shows it is stored, while the checks below read it through the
    // proxy.
    EXPECT_TRUE(testsupport::ReplyPump::Until(
        [] { return port::UserDefaults::Text(::CVAppDelegate::kAccessTokenKey).has_value(); }, nullptr));
    EXPECT_EQ("new-access", Proxy().accessToken().value_or("(null)"));
    EXPECT_EQ("new-refresh", Proxy().refreshToken().value_or("(null)"));
}

// The manager puts its proxy in the application's place for the delegate and remembers the former
// one. A second takeover finds the proxy already there and must not remember it as the game's
// delegate, or events would be forwarded back to the proxy itself.
TEST_F(CVAppDelegateTest, TakingOverTwiceKeepsTheGamesDelegate)
{
    RecordingAppDelegate game;
    // Set on the application and not on the manager, since the takeover has to pick it up from
    // there.
    App().setDelegate(&game);
    CVManager::sharedInstance().changeDelegate();
    CVManager::sharedInstance().changeDelegate();
    EXPECT_EQ(&Proxy(), App().delegate());
    EXPECT_EQ(&game, CVManager::sharedInstance().delegate());
    // An event sent after both takeovers must still reach the game, and only once.
    Proxy().applicationWillResignActive(App());
    EXPECT_EQ(std::vector<std::string>{"willResignActive"}, game.Received());
}

} // namespace
