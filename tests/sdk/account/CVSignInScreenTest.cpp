/*
 * Opens the web sign-in screen over the game and plays the user: pages load, links are clicked,
 * alerts answered and the close button pressed. The screen has the engine as its delegate, and
 * outcomes arrive at the sign-in block set on that engine, which here is a recorder. Links that
 * match a configured address are caught by the screen and not loaded; they complete the sign-in,
 * start Facebook or push a further screen. Several tests also check the order of dismissal and
 * report, so they pump the main loop between steps.
 */
#include "port/app/MainThreadQueue.h"
#include "port/core/Screen.h"
#include "port/core/Settings.h"
#include "port/net/Reachability.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/Window.h"
#include "port/ui/web/WebView.h"
#include "sdk/account/CVSign.h"
#include "sdk/account/screens/CVSignInViewController.h"
#include "sdk/account/widgets/CVActivityIndicator.h"
#include "sdk/account/widgets/CVButton.h"
#include "sdk/account/widgets/CVNavigationController.h"
#include "sdk/core/net/CVResult.h"
#include "tests/sdk/account/SignTest.h"
#include "tests/support/app/standins/FacebookScript.h"
#include "tests/support/app/standins/ScreenScript.h"
#include "tests/support/app/standins/WebScript.h"

#include <gtest/gtest.h>

namespace {

using port::ui::Rect;
using port::ui::Window;
using signtest::SignInRecorder;
using testsupport::FakeAccount;
using testsupport::FakeAccountService;
using testsupport::FakePublisher;

// Presents the screen by hand instead of through an engine flow, so addresses and login id can be
// chosen freely. The sign-in block therefore has to be set on the engine directly.
class CVSignInScreen : public signtest::SignTest {
  protected:
    CVSignInScreen()
    {
        // The frames expected in the layout test are worked out from these 320 by 480 points.
        port::Screen::Set(320, 480, 1);
        m_sign = Engine();
        m_sign->setSignInBlock(m_recorder.Block());
    }
    // The override is static and outlives the fixture. Left in place, it would put later tests in
    // the same process offline.
    ~CVSignInScreen() override { port::Reachability::SetOverride(std::nullopt); }

    // The screen as the engine opens it: its delegate set, the root of its own navigation
    // controller, presented over the game.
    std::shared_ptr<CVSignInViewController> Open(const std::optional<std::string>& userId = std::nullopt,
                                                 const Json::Value& urls = FakeAccountService::Configuration())
    {
        std::shared_ptr<CVSignInViewController> screen =
            CVSignInViewController::initWithDictionary_gameCode_deviceKey_userId(urls, std::string(kGameCode),
                                                                                 m_sign->cryptoDeviceKey(), userId);
        EXPECT_NE(nullptr, screen);
        screen->setDelegate(m_sign);
        m_navigation = CVNavigationController::initWithRootViewController(screen);
        Window::GameViewController()->Present(m_navigation, true, nullptr);
        return screen;
    }

    // Looks at the game's controller, so it turns false once the screen and its navigation
    // controller have been dismissed together.
    static bool Presented() { return Window::GameViewController()->PresentedViewController() != nullptr; }

    // Until the page has loaded and no main-loop task waits.
    static bool Settle(const CVSignInViewController& screen)
    {
        return Pump([&] { return !screen.contentView()->IsLoading() && !port::MainThreadQueue::HasPending(); });
    }

    std::string PendingUrl(const CVSignInViewController& screen) const
    {
        // States are matched to the screen by the address of its web view. An empty result means
        // that nothing is pending, which is different from finding no web view.
        for (const testsupport::WebViewState& state : m_web.WebViews())
            if (state.view == screen.contentView().get())
                return state.pendingUrl;
        return "(no web view)";
    }

    // True if the screen let the link load, false if it caught the address and stopped the load.
    bool Click(const CVSignInViewController& screen, const std::string& url) const
    {
        return m_web.ClickLink(*screen.contentView(), url);
    }

    void AddAccount()
    {
        FakeAccount account;
        account.cn = "1001";
        account.emailId = "player@mail.test";
        account.emailIdSetting = true;
        m_publisher.Accounts().AddDevice(DeviceKey(), account);
    }

    testsupport::ScreenScript m_screen;
    testsupport::WebScript m_web;
    // Declared before the engine, so it is destroyed after the engine that holds its block.
    SignInRecorder m_recorder;
    std::shared_ptr<CVSign> m_sign;
    std::shared_ptr<CVNavigationController> m_navigation;
};

// The factory gives null for each missing input in turn, while the others stay valid. The address
// dictionary may be neither null nor empty. No request may go out for a screen that was not made.
TEST_F(CVSignInScreen, IsMadeOnlyWithAddressesAGameCodeAndADeviceKey)
{
    const Json::Value urls = FakeAccountService::Configuration();
    const std::optional<std::string> game = std::string(kGameCode);
    const std::optional<std::string> key = m_sign->cryptoDeviceKey();
    EXPECT_EQ(nullptr,
              CVSignInViewController::initWithDictionary_gameCode_deviceKey_userId(Json::Value(), game, key, {}));
    EXPECT_EQ(nullptr, CVSignInViewController::initWithDictionary_gameCode_deviceKey_userId(
                           Json::Value(Json::objectValue), game, key, {}));
    EXPECT_EQ(nullptr,
              CVSignInViewController::initWithDictionary_gameCode_deviceKey_userId(urls, std::string(), key, {}));
    EXPECT_EQ(nullptr,
              CVSignInViewController::initWithDictionary_gameCode_deviceKey_userId(urls, game, std::nullopt, {}));
    EXPECT_TRUE(m_publisher.Requests().empty());
}

TEST_F(CVSignInScreen, ThePageAddressCarriesTheGameTheDeviceAndThePercentEncodedLoginId)
{
    const struct {
        const char* name;
        // A missing and an empty login id both leave "userId=" in the address with nothing after
        // it; the field is not dropped.
        std::optional<std::string> userId;
        // "&", "=" and "+" become %26, %3D and %2B, and the space becomes %20 rather than "+".
        // Unencoded, the "&" would end the field after "a".
        std::string userIdField;
    } cases[] = {
        {"login id with reserved characters", std::string("a&b=c+d e"), "a%26b%3Dc%2Bd%20e"},
        {"no login id", std::nullopt, ""},
        {"empty login id", std::string(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes down the screen of the case before, so that the next one can be presented.
        Window::Reset();
        std::shared_ptr<CVSignInViewController> screen = Open(c.userId);
        ASSERT_TRUE(Settle(*screen));
        const std::vector<testsupport::FakeRequestRecord> pages =
            m_publisher.RequestsTo(FakeAccountService::kLoginPath);
        ASSERT_FALSE(pages.empty());
        // The whole query is compared, so the order of the fields is fixed too.
        EXPECT_EQ("gameCode=GFK01&locale=en_US&encryptedDeviceKey=" + m_sign->cryptoDeviceKey().value_or("") +
                      "&trackingId=" + CVSign::getTrackingId() + "&userId=" + c.userIdField,
                  pages.back().query);
        EXPECT_TRUE(screen->activityIndicator()->IsHidden()); // the overlay went with the load
    }
    EXPECT_EQ(std::vector<std::string>{"CVStringLogin"}, testsupport::ScreenScript::StackTitles(*m_navigation));
}

TEST_F(CVSignInScreen, SigningInOnThePageReportsTheWebSessionOnceTheScreenHasGone)
{
    AddAccount();
    // Starts as true so that the check below passes only if the block really ran and found the
    // screen gone.
    bool presentedAtReport = true;
    // The recorder's block is wrapped, not replaced: the wrapper notes the screen's state at the
    // moment of the report, then passes the four values on.
    const CVSign::SignInBlock record = m_recorder.Block();
    m_sign->setSignInBlock([&presentedAtReport, record](const std::shared_ptr<CVResult>& result,
                                                        const std::optional<std::string>& cn,
                                                        const Json::Value& serverData, const Json::Value& channelData) {
        presentedAtReport = Presented();
        record(result, cn, serverData, channelData);
    });
    std::shared_ptr<CVSignInViewController> screen = Open();
    ASSERT_TRUE(Settle(*screen));
    m_screen.RunTurn();

    // The submit link itself is allowed to load. The sign-in completes at the next address, which
    // the screen catches.
    EXPECT_TRUE(Click(*screen, FakePublisher::HttpUrl(FakeAccountService::kLoginSubmitPath)));
    ASSERT_TRUE(m_recorder.WaitFor(1));
    EXPECT_EQ("0 Success", m_recorder.Text());
    EXPECT_FALSE(presentedAtReport);
    EXPECT_EQ(FakeAccountService::kWebUserNumber, m_recorder.UserKey().value_or("(absent)"));
    EXPECT_EQ(FakeAccountService::kWebUserToken, m_recorder.Tokens()["userToken"].asString());
    EXPECT_EQ(FakeAccountService::kWebPublicToken, m_sign->publicToken());
    EXPECT_EQ(FakeAccountService::kWebUserNumber, StoredItem()["account"].asString());
    EXPECT_TRUE(m_publisher.RequestsTo(FakeAccountService::kLoginCompletePath).empty()); // refused, never loaded

    // Then the engine's check after a sign-in looks the device's account up.
    EXPECT_TRUE(Pump([&] { return m_publisher.Accounts().DeviceLookups().size() == 1; }));
    // The lookup after the sign-in must not call the block a second time.
    EXPECT_EQ(1, m_recorder.Calls());
}

TEST_F(CVSignInScreen, CloseWhileThePageLoadsCancelsOnceTheScreenHasGone)
{
    // The page waits until the fake stops.
    testsupport::FakeReplyOptions held;
    // Ten minutes, far longer than the test runs, so the page is certain to be still loading when
    // the button is pressed.
    held.headerDelayMs = 600000;
    m_publisher.QueueReply("GET", FakeAccountService::kLoginPath, "<html></html>", held);
    std::shared_ptr<CVSignInViewController> screen = Open();
    m_screen.RunTurn();
    ASSERT_TRUE(screen->contentView()->IsLoading());
    // The overlay is up during a load, and closing has to work all the same.
    EXPECT_FALSE(screen->activityIndicator()->IsHidden());

    ASSERT_TRUE(m_screen.PressButtonWithTag(CVButton::kClose));
    EXPECT_EQ(0, m_recorder.Calls()); // reported from the dismissal's completion
    ASSERT_TRUE(m_recorder.WaitFor(1));
    EXPECT_EQ("69635 User canceled", m_recorder.Text());
    EXPECT_FALSE(Presented());
    // A cancelled sign-in passes no user number, not even an empty one.
    EXPECT_FALSE(m_recorder.UserKey().has_value());
}

// Retry starts the load again without a report, and Confirm ends the flow. Giving up reads 69633,
// while the close button gives 69635, so the caller can tell the two apart.
TEST_F(CVSignInScreen, WithoutANetworkTheAlertRetriesTheSameAddressOrGivesUp)
{
    port::ReachabilityFlags offline;
    offline.readable = true;
    // Set before the screen opens, because the first load starts with it.
    port::Reachability::SetOverride(offline);
    std::shared_ptr<CVSignInViewController> screen = Open();
    // Taken while the first load is still pending, to compare with the address after the retry.
    const std::string address = PendingUrl(*screen);
    ASSERT_NE(std::string::npos, address.find("/login?gameCode="));
    ASSERT_TRUE(Pump([&] { return !m_screen.Alerts().empty(); }));
    port::AlertOverlay alert = m_screen.Alerts().back();
    EXPECT_EQ("CVStringNetworkError", alert.title);
    EXPECT_EQ("CVStringNetworkErrorDescription", alert.message);
    EXPECT_EQ((std::vector<std::string>{"CVStringConfirm", "CVStringRetry"}), alert.buttons);
    EXPECT_TRUE(screen->activityIndicator()->IsHidden());

    ASSERT_TRUE(m_screen.AnswerAlert(1)); // Retry
    ASSERT_TRUE(Pump([&] { return !PendingUrl(*screen).empty(); }));
    EXPECT_EQ(address, PendingUrl(*screen));
    // Still offline, so the retry leads to a second alert. The block must not have been called in
    // between.
    ASSERT_TRUE(Pump([&] { return !m_screen.Alerts().empty(); }));
    EXPECT_EQ(0, m_recorder.Calls());

    ASSERT_TRUE(m_screen.AnswerAlert(0)); // Confirm
    ASSERT_TRUE(m_recorder.WaitFor(1));
    EXPECT_EQ("69633 Request timeout", m_recorder.Text());
    EXPECT_FALSE(Presented());
}

TEST_F(CVSignInScreen, WithoutASignInAddressTheAlertShowsAtOnce)
{
    Json::Value urls = FakeAccountService::Configuration();
    // The entry is emptied, not removed, and the other addresses stay, so the screen is still made
    // and fails only when it comes to load the page.
    urls["login_url"] = "";
    Open(std::nullopt, urls);
    // Checked without pumping: the alert is up when Open returns, whereas an unreachable network
    // shows it only after a wait.
    EXPECT_EQ(1u, m_screen.Alerts().size());
    EXPECT_TRUE(m_publisher.Requests().empty());
}

// A failed attempt is reported but leaves the screen up for another try; only success dismisses
// it. The successful case comes last because the checks after the loop read the session it stored.
TEST_F(CVSignInScreen, TheFacebookCatchSignsInThroughTheChannel)
{
    AddAccount();
    const struct {
        const char* name;
        bool loginOpens;
        std::optional<std::string> reply; // absent: the service's own
        std::string result;
        // Whether the screen is still presented after the report.
        bool staysUp;
    } cases[] = {
        {"login fails", false, std::nullopt, "69633 Request timeout", true},
        {"refused", true, std::string("<response><errorCode>3001</errorCode></response>"), "65538 ErrorCode: 3001",
         true},
        {"no usable reply", true, std::string("<html>Service busy</html>"), "77825 ErrorCode: -1001", true},
        {"signed in", true, std::nullopt, "0 Success", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The failed cases leave their screen up, so the window is reset before the next is
        // presented.
        Window::Reset();
        testsupport::FacebookScript facebook;
        if (c.loginOpens)
            facebook.LoginOpens("fb-token");
        else
            facebook.LoginFails();
        Json::Value me(Json::objectValue);
        me["id"] = "100042";
        facebook.GraphResult("me", me);
        const std::string channelPath = std::string(FakeAccountService::kChannelSignInPath) + "WithDevice";
        if (c.reply)
            m_publisher.QueueReply("POST", channelPath, *c.reply);
        // A recorder of its own for each case: on a shared one, WaitFor(1) would already be
        // satisfied by the case before.
        SignInRecorder recorder;
        m_sign->setSignInBlock(recorder.Block());
        const size_t signInsBefore = m_publisher.Accounts().SignIns().size();

        std::shared_ptr<CVSignInViewController> screen = Open();
        ASSERT_TRUE(Settle(*screen));
        m_screen.RunTurn();
        // The address is caught although a query follows it, so the match does not need the whole
        // link to be equal.
        EXPECT_FALSE(Click(*screen, FakePublisher::HttpUrl(FakeAccountService::kFacebookCatchPath) + "?from=page"));
        ASSERT_TRUE(recorder.WaitFor(1));
        EXPECT_EQ(c.result, recorder.Text());
        // Gives a dismissal time to finish before the screen's presence is checked.
        m_screen.RunTurn();
        EXPECT_EQ(c.staysUp, Presented());

        const std::vector<testsupport::FakeSignIn> signIns = m_publisher.Accounts().SignIns();
        // A failed Facebook login sends no sign-in request. With an open login one is sent, even
        // if the service then refuses it.
        ASSERT_EQ(signInsBefore + (c.loginOpens ? 1 : 0), signIns.size());
        if (!c.loginOpens)
            continue;
        const testsupport::FakeSignIn& signIn = signIns.back();
        EXPECT_EQ(channelPath, signIn.path);
        EXPECT_EQ(DeviceKey(), signIn.deviceKey.value_or("(absent)"));
        EXPECT_EQ("fb-token", signIn.fields.at("accessToken"));
        EXPECT_EQ("1", signIn.fields.at("channelCode"));
        EXPECT_EQ(kGameCode, signIn.fields.at("gameCode"));
        EXPECT_EQ("en_US", signIn.fields.at("locale"));
    }
    // The successful channel sign-in took the replied session and kept it.
    EXPECT_EQ("1001", m_sign->userKey());
    EXPECT_EQ("1001", StoredItem()["account"].asString());
    EXPECT_EQ("pst", StoredItem()["data"]["persistentToken"].asString());
}

// Three keys share one address, so the address alone cannot decide what happens. Which action
// follows shows the order in which the catches are tried.
TEST_F(CVSignInScreen, CatchesAreTriedFindIdFirstThenLoginCompleteThenFacebook)
{
    testsupport::FacebookScript facebook;
    // One address caught by the login-complete, Facebook and mobile-authentication keys.
    const std::string shared = FakePublisher::HttpUrl("/done");
    Json::Value urls = FakeAccountService::Configuration();
    urls["login_complete_url"] = shared;
    urls["fb_signin_catch_url"] = shared;
    urls["mobile_auth_url"] = shared;
    std::shared_ptr<CVSignInViewController> screen = Open(std::nullopt, urls);
    ASSERT_TRUE(Settle(*screen));
    m_screen.RunTurn();

    // Matches none of the catches, so it loads as an ordinary page.
    EXPECT_TRUE(Click(*screen, "about:blank"));
    ASSERT_TRUE(Settle(*screen));

    const struct {
        const char* type;
        const char* pushedTitle;
    } finds[] = {{"findLoginId", "CVStringFindEmail"}, {"findPassword", "CVStringFindPassword"}};
    for (const auto& find : finds) {
        SCOPED_TRACE(find.type);
        // The login-complete key matches this address too. The pushed screen shows that the find
        // type in the query is looked at first.
        EXPECT_FALSE(Click(*screen, shared + "?type=" + find.type + "&step=1"));
        m_screen.RunTurn();
        EXPECT_EQ((std::vector<std::string>{"CVStringLogin", find.pushedTitle}),
                  testsupport::ScreenScript::StackTitles(*m_navigation));
        // Closes just the pushed screen. The sign-in screen stays at the root and nothing is
        // reported, as the count after the loop confirms.
        ASSERT_TRUE(m_screen.PressButtonWithTag(CVButton::kClose));
        EXPECT_EQ(std::vector<std::string>{"CVStringLogin"}, testsupport::ScreenScript::StackTitles(*m_navigation));
    }
    EXPECT_EQ(0, m_recorder.Calls());

    // Without a find type the login-complete catch takes it. The word "facebook" in the query has
    // no effect, and neither has the Facebook key with the same address.
    EXPECT_FALSE(Click(*screen, shared + "?next=facebook"));
    ASSERT_TRUE(m_recorder.WaitFor(1));
    EXPECT_EQ("0 Success", m_recorder.Text());
    EXPECT_FALSE(Presented());
    EXPECT_TRUE(facebook.Calls().empty()); // no Facebook login was started
}

TEST_F(CVSignInScreen, TheWebViewLeavesRoomForTheStatusAndNavigationBarsAcrossATurn)
{
    // Both orientations have to be allowed before the screen opens, or the later turn to portrait
    // could not be tested.
    port::Settings::Set("supported_orientations",
                        "UIInterfaceOrientationPortrait,UIInterfaceOrientationLandscapeRight");
    m_screen.ShowStatusBar(true);
    // Fatal, because the frames below are right only if the test starts in landscape.
    ASSERT_EQ(port::ui::Application::kLandscapeRight, port::ui::Application::StatusBarOrientation());
    std::shared_ptr<CVSignInViewController> screen = Open();
    m_screen.RunTurn();
    // In landscape the sides swap to 480 by 320, and the two bars take 52 points of the height,
    // which leaves 268. In portrait they take 64, which leaves 416 of 480. The overlay is not
    // reduced and covers the full screen.
    EXPECT_TRUE(port::ui::SameRect(Rect::Make(0, 0, 480, 320 - 52), screen->contentView()->Frame()));
    EXPECT_TRUE(port::ui::SameRect(Rect::Make(0, 0, 480, 320), screen->activityIndicator()->Frame()));

    ASSERT_TRUE(m_screen.TurnScreen(port::ui::Application::kPortrait));
    EXPECT_TRUE(port::ui::SameRect(Rect::Make(0, 0, 320, 480 - 64), screen->contentView()->Frame()));
    // It is the background inside the overlay that follows the turn, so the dimmed area still fits
    // the screen.
    EXPECT_TRUE(
        port::ui::SameRect(Rect::Make(0, 0, 320, 480), screen->activityIndicator()->activityBackground()->Frame()));
    // The overlay keeps the frame it was made with.
    EXPECT_TRUE(port::ui::SameRect(Rect::Make(0, 0, 480, 320), screen->activityIndicator()->Frame()));
}

} // namespace
