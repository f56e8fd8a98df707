/*
 * Tests the find-e-mail and find-password screens, which sit on a navigation stack above the
 * sign-in screen and load pages from a fake publisher. Open presents the sign-in screen and pushes
 * a recovery screen, Push puts a further one on the same stack, and both finish by letting the top
 * screen settle. The tests then follow links, press Close or answer an alert, and compare the
 * titles of the whole stack, which show where the user is and what lies beneath. Requested
 * queries, history positions and stored cookies show how the screen got there.
 */
#include "port/app/MainThreadQueue.h"
#include "port/net/CookieStore.h"
#include "port/net/HttpClient.h"
#include "port/net/HttpRequest.h"
#include "port/net/HttpResult.h"
#include "port/ui/views/NavigationController.h"
#include "port/ui/views/Window.h"
#include "port/ui/web/WebView.h"
#include "sdk/account/CVSign.h"
#include "sdk/account/screens/CVFindEmailViewController.h"
#include "sdk/account/screens/CVFindPasswordViewController.h"
#include "sdk/account/screens/CVSignInViewController.h"
#include "sdk/account/widgets/CVButton.h"
#include "tests/sdk/account/AccountScreenTest.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using testsupport::FakeAccountPages;
using testsupport::FakeAccountService;
using testsupport::FakePublisher;

// Expected stacks, from the bottom screen to the top one. Comparing the whole list tells a return
// to the sign-in screen from a return to the recovery screen in between.
const std::vector<std::string> kSignIn = {"CVStringLogin"};
const std::vector<std::string> kFindId = {"CVStringLogin", "CVStringFindEmail"};
const std::vector<std::string> kFindIdThenPassword = {"CVStringLogin", "CVStringFindEmail", "CVStringFindPassword"};
const std::vector<std::string> kFindPassword = {"CVStringLogin", "CVStringFindPassword"};

class CVRecoveryScreens : public signtest::AccountScreenTest {
  protected:
    // LoginId stands for the find-e-mail screen, whose title is CVStringFindEmail, and Password
    // for the find-password screen.
    enum class Find { LoginId, Password };

    // The sign-in screen up, and the recovery screen pushed onto it and loaded.
    std::shared_ptr<CVWebViewController> Open(Find find, const Json::Value& urls = FakeAccountService::Configuration())
    {
        // The sign-in screen gets the full configuration whatever the caller passes. Only the
        // recovery screen sees urls, so a test can take an address away from it alone.
        std::shared_ptr<CVSignInViewController> signIn =
            CVSignInViewController::initWithDictionary_gameCode_deviceKey_userId(
                FakeAccountService::Configuration(), std::string(kGameCode), m_sign->cryptoDeviceKey(), {});
        signIn->setDelegate(m_sign);
        Present(signIn);
        // The sign-in page finishes before the push, so its load can't be mistaken for that of the
        // recovery screen.
        Settle(*signIn->contentView());
        m_screen.RunTurn();
        return Push(find, urls);
    }

    std::shared_ptr<CVWebViewController> Push(Find find, const Json::Value& urls = FakeAccountService::Configuration())
    {
        std::shared_ptr<CVWebViewController> screen;
        if (find == Find::LoginId)
            screen = CVFindEmailViewController::initWithDictionary(urls);
        else
            screen = CVFindPasswordViewController::initWithDictionary(urls);
        TopNavigation()->Push(screen, true);
        SettleTop();
        return screen;
    }

    // The top screen of the navigation stack, once its page has loaded.
    CVWebViewController& Top() const
    {
        // The cast is unchecked and holds only while the stack's top screen is a
        // CVWebViewController. That includes the sign-in screen, since SettleTop also runs after
        // Close has returned to it.
        return static_cast<CVWebViewController&>(*TopNavigation()->TopViewController());
    }

    void SettleTop()
    {
        // Queued work comes first because it may still push or pop a screen. Only when the queue
        // is empty is it certain whose page has to settle.
        Pump([] { return !port::MainThreadQueue::HasPending(); });
        Settle(*Top().contentView());
        m_screen.RunTurn();
    }

    // Returns void because ASSERT_EQ needs that. A failure leaves this helper but not the calling
    // test.
    static void StoreVisitCookies()
    {
        port::HttpRequest request;
        request.url = FakeAccountPages::SessionCookiesUrl();
        request.useCookies = true;
        ASSERT_EQ(0, port::HttpClient::RunSync(request).errorCode);
    }

    // The domains of the visit cookies, bare one first.
    static std::vector<std::string> VisitCookieDomains()
    {
        // Looping over the names on the outside fixes the order of the result, whatever order the
        // store keeps its cookies in.
        std::vector<std::string> domains;
        for (const char* name : {FakeAccountPages::kBareCookie, FakeAccountPages::kDottedCookie})
            for (const port::Cookie& cookie : port::CookieStore::All())
                if (cookie.name == name)
                    domains.push_back(cookie.domain);
        return domains;
    }
};

TEST_F(CVRecoveryScreens, TheFirstPageLoadsOnceTheScreenHasAppeared)
{
    std::shared_ptr<CVFindEmailViewController> screen =
        CVFindEmailViewController::initWithDictionary(FakeAccountService::Configuration());
    // Gives a load started by the construction alone the chance to show itself before the query
    // list is checked for being empty.
    m_screen.RunTurn();
    EXPECT_TRUE(Queries(FakeAccountPages::kFindLoginIdPath).empty());
    EXPECT_EQ(nullptr, CVFindPasswordViewController::initWithDictionary(Json::Value()));

    Open(Find::LoginId);
    // A single request, although two find-e-mail screens exist by now: the one made above was not
    // shown and must not have asked for its page.
    EXPECT_EQ(std::vector<std::string>{"locale=en_US&trackingId=" + CVSign::getTrackingId()},
              Queries(FakeAccountPages::kFindLoginIdPath));
    EXPECT_EQ(kFindId, TopTitles());
}

TEST_F(CVRecoveryScreens, AMobileAuthenticationAddressGetsTheLocaleUnlessItHasOne)
{
    // Without a locale the address is loaded again over https with &locale=en_US appended. A
    // locale that is present is kept even if it differs from the device's, as ko_KR does, and
    // userlocale=ko leaves the address alone as well.
    const struct {
        const char* link;
        std::string reloaded; // "" when the address loads as it is
    } cases[] = {
        {"/mobile/auth?type=findLoginId", "https://sdk.publisher.test/mobile/auth?type=findLoginId&locale=en_US"},
        {"/mobile/auth?type=findLoginId&locale=ko_KR", ""},
        {"/mobile/auth?type=findLoginId&userlocale=ko", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        port::ui::Window::Reset();
        std::shared_ptr<CVWebViewController> screen = Open(Find::Password);
        port::ui::WebView& view = *screen->contentView();
        EXPECT_TRUE(Follow(view, FakePublisher::HttpUrl(c.link)));
        // In the first row the followed address is replaced by a second load, so the view has to
        // settle again before its address is read.
        SettleTop();
        EXPECT_EQ(c.reloaded.empty() ? FakePublisher::HttpUrl(c.link) : c.reloaded, Shown(view));
        EXPECT_EQ(kFindPassword, TopTitles());
    }
    // Read after the loop, so the record holds the requests of the three rows. It is enough that
    // one of them arrived over TLS with the locale added.
    const std::vector<testsupport::FakeRequestRecord> tls = m_publisher.RequestsTo(FakeAccountPages::kMobileAuthPath);
    ASSERT_FALSE(tls.empty());
    EXPECT_TRUE(std::any_of(tls.begin(), tls.end(), [](const testsupport::FakeRequestRecord& record) {
        return record.tls && record.query == "type=findLoginId&locale=en_US";
    }));
}

TEST_F(CVRecoveryScreens, TheirPagesLeadToThePasswordResetOrBackToTheSignInScreen)
{
    // The find-id page leading to the password reset pushes the find-password screen.
    std::shared_ptr<CVWebViewController> findId = Open(Find::LoginId);
    // The view refuses the link, because the page is to be shown by a screen of its own pushed on
    // top.
    EXPECT_FALSE(Follow(*findId->contentView(), FakePublisher::HttpUrl(FakeAccountPages::kFindPasswordPath)));
    SettleTop();
    EXPECT_EQ(kFindIdThenPassword, TopTitles());
    // One request means that the pushed screen loaded the page and the refusing view did not.
    EXPECT_EQ(1u, Queries(FakeAccountPages::kFindPasswordPath).size());

    // The reset leading back to the sign-in page: an alert, then the sign-in screen.
    EXPECT_FALSE(Follow(*Top().contentView(), FakePublisher::HttpUrl("/login?from=reset")));
    EXPECT_EQ("CVStringPasswordChangeComplete / CVStringPasswordChangeLoginAgain", AlertText());
    // The stack must not change while the alert is up; the return waits for its button.
    EXPECT_EQ(kFindIdThenPassword, TopTitles());
    ASSERT_TRUE(m_screen.AnswerAlert(0));
    m_screen.RunTurn();
    // Both recovery screens go at once, not just the top one.
    EXPECT_EQ(kSignIn, TopTitles());

    // The find-id flow leading back to the sign-in page returns without an alert.
    port::ui::Window::Reset();
    findId = Open(Find::LoginId);
    EXPECT_FALSE(Follow(*findId->contentView(), FakePublisher::HttpUrl("/login?from=find")));
    m_screen.RunTurn();
    EXPECT_EQ(kSignIn, TopTitles());
    EXPECT_EQ("(no alert)", AlertText());
    EXPECT_TRUE(Presented());
}

TEST_F(CVRecoveryScreens, CloseReturnsToTheSignInScreenOrWalksBackByTheScreensRules)
{
    // The first page is entry 0, so before Close the index equals the number of links. From a
    // find-no page the history goes from 3 to 0, from the find-id screen's own page from 4 to 0,
    // and from other pages one step, 2 to 1. The mark rows leave for the sign-in screen despite
    // their history, as does the find-password screen on its own page.
    const struct {
        const char* name;
        Find find;
        std::vector<std::string> links;
        std::vector<std::string> titles;
        int indexAfter; // of the screen that stays on top; -1 when it is the sign-in screen
    } cases[] = {
        {"find id, no history", Find::LoginId, {}, kSignIn, -1},
        {"find id, its mark", Find::LoginId, {"/mobile/auth?type=findLoginId"}, kSignIn, -1},
        {"find id, find-no page", Find::LoginId, {"/find/none?1", "/find/none?2", "/find/none?3"}, kFindId, 0},
        {"find id, its page",
         Find::LoginId,
         {"/find/id?step=2", "/find/id?step=3", "/find/id?step=4", "/find/id?step=5"},
         kFindId,
         0},
        {"find id, another page", Find::LoginId, {"/policy", "/stipulation"}, kFindId, 1},
        {"find password, its mark", Find::Password, {"/mobile/auth?type=findPassword"}, kSignIn, -1},
        {"find password, its page", Find::Password, {"/find/password?step=2"}, kSignIn, -1},
        {"find password, find-no page",
         Find::Password,
         {"/find/none?1", "/find/none?2", "/find/none?3"},
         kFindPassword,
         0},
        {"find password, find-id page", Find::Password, {"/find/id?step=2", "/find/id?step=3"}, kFindPassword, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        port::ui::Window::Reset();
        std::shared_ptr<CVWebViewController> screen = Open(c.find);
        for (const std::string& link : c.links) {
            ASSERT_TRUE(Follow(*screen->contentView(), FakePublisher::HttpUrl(link)));
            // Loads may be followed by a second one, as with the mobile addresses, so the view
            // settles after each link to keep the history predictable.
            SettleTop();
        }
        ASSERT_TRUE(m_screen.PressButtonWithTag(CVButton::kClose));
        SettleTop();
        EXPECT_EQ(c.titles, TopTitles());
        // Skipped when the screen was popped, since the history rule concerns a screen that stays
        // on top.
        if (c.indexAfter >= 0) {
            EXPECT_EQ(c.indexAfter, HistoryIndex(*screen->contentView()));
        }
    }
}

TEST_F(CVRecoveryScreens, CloseWithoutHistoryOnFindPasswordReturnsToTheScreenThatPushedIt)
{
    std::shared_ptr<CVWebViewController> findId = Open(Find::LoginId);
    // Gives the find-id screen a second page, so that starting again can be told from simply
    // staying where it was.
    ASSERT_TRUE(Follow(*findId->contentView(), FakePublisher::HttpUrl("/find/id?step=2")));
    Push(Find::Password);
    ASSERT_EQ(kFindIdThenPassword, TopTitles());

    ASSERT_TRUE(m_screen.PressButtonWithTag(CVButton::kClose));
    SettleTop();
    EXPECT_EQ(kFindId, TopTitles());
    // The find-id screen starts again from its first page.
    const std::string first = "locale=en_US&trackingId=" + CVSign::getTrackingId();
    // The first page, the followed link, then the first page again once the screen reappears.
    EXPECT_EQ((std::vector<std::string>{first, "step=2", first}), Queries(FakeAccountPages::kFindLoginIdPath));
    EXPECT_EQ(FakePublisher::HttpUrl(FakeAccountPages::kFindLoginIdPath) + "?" + first, Shown(*findId->contentView()));
}

TEST_F(CVRecoveryScreens, EachAppearanceDeletesTheBareDomainCookiesAndKeepsTheDottedOnes)
{
    // The cookies are stored anew before each of three appearances: a push from the sign-in
    // screen, a push caused by a refused link, and a return through Close. Otherwise the later
    // checks would pass on what the first had already deleted.
    StoreVisitCookies();
    ASSERT_EQ((std::vector<std::string>{"publisher.test", ".publisher.test"}), VisitCookieDomains());
    std::shared_ptr<CVWebViewController> findId = Open(Find::LoginId);
    EXPECT_EQ(std::vector<std::string>{".publisher.test"}, VisitCookieDomains());

    StoreVisitCookies();
    ASSERT_FALSE(Follow(*findId->contentView(), FakePublisher::HttpUrl(FakeAccountPages::kFindPasswordPath)));
    SettleTop();
    EXPECT_EQ(std::vector<std::string>{".publisher.test"}, VisitCookieDomains());

    StoreVisitCookies();
    ASSERT_TRUE(m_screen.PressButtonWithTag(CVButton::kClose));
    SettleTop();
    // Confirms that the find-id screen has come back, so the deletion checked next belongs to a
    // reappearance and not to a newly pushed screen.
    ASSERT_EQ(kFindId, TopTitles());
    EXPECT_EQ(std::vector<std::string>{".publisher.test"}, VisitCookieDomains());
}

TEST_F(CVRecoveryScreens, ConfirmOnTheNetworkAlertReturnsToTheSignInScreen)
{
    Json::Value urls = FakeAccountService::Configuration();
    // Only this address is missing, so the sign-in and find-id screens below load normally and the
    // alert belongs to the find-password screen.
    urls.removeMember("find_password_url");
    Open(Find::LoginId);
    Push(Find::Password, urls);
    ASSERT_EQ(kFindIdThenPassword, TopTitles());
    ASSERT_EQ("CVStringNetworkError / CVStringNetworkErrorDescription", AlertText());
    ASSERT_TRUE(m_screen.AnswerAlert(0));
    m_screen.RunTurn();
    // The return skips the find-id screen beneath, unlike Close without history, which goes back
    // to the screen that pushed this one.
    EXPECT_EQ(kSignIn, TopTitles());
    EXPECT_TRUE(Presented());
}

} // namespace
