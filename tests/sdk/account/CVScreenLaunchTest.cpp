/*
 * Opens the account screens of a CVSign engine over the game and checks which page each one
 * requests, the title it shows and what its caller hears once the player closes it. A test calls
 * an operation on the fixture's engine, then reads the web view at the root of the top navigation
 * stack, or presses the close button and waits on a recorder. Screens stay in the shared window
 * until it is reset, so tests that open several in turn reset it before the next one.
 */
#include "port/plist/UserDefaults.h"
#include "port/ui/views/NavigationController.h"
#include "port/ui/views/Window.h"
#include "port/ui/web/WebView.h"
#include "sdk/account/CVSign.h"
#include "sdk/account/CVUserAuth.h"
#include "sdk/account/widgets/CVButton.h"
#include "sdk/account/widgets/CVWebViewController.h"
#include "tests/sdk/account/AccountScreenTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using signtest::ResultRecorder;
using signtest::SignInRecorder;
using testsupport::FakeAccountPages;

class CVScreenLaunch : public signtest::AccountScreenTest {
  protected:
    // The web screen at the root of the top navigation stack, once its page has loaded.
    CVWebViewController& TopScreen()
    {
        // The cast is unchecked, so a navigation stack must be up and its root must be a web
        // screen; tests of other screens can't use this helper.
        auto& screen = static_cast<CVWebViewController&>(*TopNavigation()->ViewControllers().front());
        Settle(*screen.contentView());
        // Settling covers the page load only; one more turn lets work that the load queued for the
        // screen run before a test looks at it.
        m_screen.RunTurn();
        return screen;
    }

    // The path and query of the page the top screen shows.
    std::string TopPage()
    {
        // Strips the fake server's scheme and host, leaving for example "/policy". A page from any
        // other host is returned whole, so a failed comparison shows where the screen really went.
        const std::string shown = Shown(*TopScreen().contentView());
        const std::string host = testsupport::FakePublisher::HttpUrl("");
        return shown.compare(0, host.size(), host) == 0 ? shown.substr(host.size()) : shown;
    }

    // Pages are compared as whole strings, so the order of the parameters in these two helpers is
    // part of what is checked.
    std::string Tracking() const { return "locale=en_US&trackingId=" + CVSign::getTrackingId(); }
    std::string Device() const { return "gameCode=GFK01&encryptedDeviceKey=" + m_sign->cryptoDeviceKey().value_or(""); }
};

TEST_F(CVScreenLaunch, EachOperationOpensItsScreenOverTheGame)
{
    ResultRecorder result;
    // The expected pages are built with the table, before a screen opens. That works because the
    // tracking id and the device key stay the same from one case to the next.
    const struct {
        const char* name;
        std::function<void()> open;
        std::string title;
        std::string page;
    } cases[] = {
        {"sign-up", [&] { m_sign->signUp(nullptr); }, "CVStringSignUp", "/signup?" + Device() + "&" + Tracking()},
        {"sign-up with agreement", [&] { m_sign->signUpWithAgreement(nullptr); }, "CVStringShowStipulation",
         "/agreement?type=signUp&" + Device() + "&" + Tracking()},
        {"e-mail", [&] { m_sign->modifyEmail(result.Block()); }, "CVStringChangeEmail", "/modify/id?" + Tracking()},
        {"password", [&] { m_sign->modifyPassword(result.Block()); }, "CVStringChangePassword",
         "/modify/password?" + Tracking()},
        {"phone change", [&] { m_sign->modifyPhoneNumber(result.Block()); }, "CVStringChangePhoneNumber",
         "/modify/phone?step=1&" + Tracking()},
        {"phone set-up", [&] { m_sign->setupPhoneNumber(result.Block()); }, "CVStringVerifyPhoneNumber",
         "/modify/phone?step=1&" + Tracking()},
        {"publisher-wide id", [&] { m_sign->addEveryCorvaneAccountInfo(result.Block()); }, "CVStringSignUp",
         "/add/info?" + Device() + "&" + Tracking()},
        {"policy", [&] { m_sign->showPolicy(); }, "CVStringShowPolicy", "/policy"},
        {"terms", [&] { m_sign->showStipulation(); }, "CVStringShowStipulation", "/stipulation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes down the previous case's screen, which would otherwise stay in the presented chain
        // under the new one.
        port::ui::Window::Reset();
        c.open();
        // TopPage dereferences the navigation stack, so a screen that failed to open has to stop
        // the test here.
        ASSERT_NE(nullptr, TopNavigation());
        // Asked before the titles because it waits for the page to load.
        EXPECT_EQ(c.page, TopPage());
        EXPECT_EQ(std::vector<std::string>{c.title}, TopTitles());
    }
}

TEST_F(CVScreenLaunch, ASecondScreenIsPresentedOverTheFirst)
{
    ResultRecorder result;
    m_sign->showPolicy();
    m_sign->modifyPassword(result.Block());
    const std::vector<port::ui::ViewController*> chain = m_screen.PresentedChain();
    // Two screens give a chain of three: the game's own controller is at the bottom, then the
    // policy, then the password screen.
    ASSERT_EQ(3u, chain.size());
    EXPECT_EQ(std::vector<std::string>{"CVStringChangePassword"}, TopTitles());

    // Closing the top one reports to its caller and leaves the first up.
    ASSERT_TRUE(m_screen.PressButtonWithTag(CVButton::kClose));
    ASSERT_TRUE(result.WaitFor(1));
    EXPECT_EQ("69635 User canceled", result.Text());
    EXPECT_EQ(std::vector<std::string>{"CVStringShowPolicy"}, TopTitles());
}

TEST_F(CVScreenLaunch, TheProfileShowsTheAgreementFirstOnlyForAFacebookGameThatAsksWithout)
{
    // Of the four combinations only a false flag with facebookLogin "1" leads to the agreement;
    // either value alone is not enough.
    const struct {
        bool flag;
        const char* facebookLogin;
        bool agreement;
    } cases[] = {
        {false, "1", true},
        {true, "1", false},
        {false, "0", false},
        {true, "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.flag ? "flag" : "no flag") + ", facebookLogin " + c.facebookLogin);
        port::ui::Window::Reset();
        // Has to precede the call below, which picks its page by this value.
        m_sign->setFacebookLogin(c.facebookLogin);
        ResultRecorder result;
        m_sign->setProfile_completion(c.flag, result.Block());
        if (c.agreement) {
            EXPECT_EQ("/agreement?type=setProfile&" + Device() + "&" + Tracking(), TopPage());
            EXPECT_EQ(std::vector<std::string>{"CVStringShowStipulation"}, TopTitles());
        } else {
            // Unlike the agreement page, this one gets the locale alone, with neither the device
            // key nor the tracking id.
            EXPECT_EQ("/profile/set?locale=en_US", TopPage());
            EXPECT_EQ(std::vector<std::string>{"CVStringProfileName"}, TopTitles());
        }
        ASSERT_TRUE(m_screen.PressButtonWithTag(CVButton::kClose));
        ASSERT_TRUE(result.WaitFor(1));
        EXPECT_EQ("69635 User canceled", result.Text());
    }
}

TEST_F(CVScreenLaunch, SignUpTakesThePendingCompletionSoTheEarlierCallerNeverHearsBack)
{
    SignInRecorder earlier;
    SignInRecorder caller;
    m_sign->setSignInBlock(earlier.Block());
    // Replaces the completion set just above, so closing the screen reports to the new caller and
    // the earlier one stays at zero calls.
    m_sign->signUpWithAgreement(caller.Block());
    TopScreen();
    ASSERT_TRUE(m_screen.PressButtonWithTag(CVButton::kClose));
    ASSERT_TRUE(caller.WaitFor(1));
    EXPECT_EQ("69635 User canceled", caller.Text());
    EXPECT_EQ(0, earlier.Calls());

    // The sign-in screen reports to whatever the flow left pending.
    port::ui::Window::Reset();
    // Set again because the sign-up flow displaced it. The sign-in call takes no completion of its
    // own, so this is the one its cancellation reaches.
    m_sign->setSignInBlock(earlier.Block());
    m_sign->showCorvanesSignInView(nullptr);
    TopScreen();
    ASSERT_TRUE(m_screen.PressButtonWithTag(CVButton::kClose));
    ASSERT_TRUE(earlier.WaitFor(1));
    EXPECT_EQ("69635 User canceled", earlier.Text());
    // Still one call: the first cancellation used up the sign-up caller's completion, so the
    // second doesn't reach it.
    EXPECT_EQ(1, caller.Calls());
}

TEST_F(CVScreenLaunch, TheSignInScreenIsGivenTheAccountsEmailIdElseTheStoredLoginId)
{
    auto account = [](const char* emailId) {
        auto userAuth = std::make_shared<CVUserAuth>();
        userAuth->setEmailId(std::string(emailId));
        return userAuth;
    };
    const struct {
        const char* name;
        std::shared_ptr<CVUserAuth> userAuth;
        std::optional<std::string> stored;
        std::string userId;
    } cases[] = {
        {"the account's e-mail id", account("player@mail.test"), std::string("stored"), "player%40mail.test"},
        {"an empty e-mail id", account(""), std::string("stored id"), "stored%20id"},
        {"no account", nullptr, std::string("stored"), "stored"},
        {"nothing stored", nullptr, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        port::ui::Window::Reset();
        // Written for each case since the stored value outlives the screen; a null value makes the
        // last case start with nothing stored instead of the "stored" of the case before.
        port::UserDefaults::Set("userId", c.stored ? Json::Value(*c.stored) : Json::Value());
        m_sign->showCorvanesSignInView(c.userAuth);
        TopScreen();
        EXPECT_EQ(std::vector<std::string>{"CVStringLogin"}, TopTitles());
        // The list grows with each case, so the last entry belongs to the screen just opened.
        const std::vector<std::string> queries = Queries(FakeAccountPages::kLoginPath);
        ASSERT_FALSE(queries.empty());
        // Compares from the last "&userId=" to the end of the query, which also requires it to be
        // the final parameter. The value is percent-encoded: "stored id" arrives as "stored%20id".
        EXPECT_EQ("&userId=" + c.userId, queries.back().substr(queries.back().rfind("&userId=")));
    }
}

} // namespace
