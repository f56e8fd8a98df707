/*
 * Drives the account web screens against a fake publisher and checks what can be observed from
 * outside: page titles, requested queries, history position, alerts and the reported result. The
 * usual path is to build a screen from the fake configuration, present it, let its page settle,
 * then follow links or press Close. The sign-up screen reports through the engine as its delegate
 * and ends in m_recorder, while the other reporting screens take a completion block directly.
 * Tables whose rows open a screen of their own reset the window and take a fresh recorder per row,
 * so that one row's result can't satisfy the next.
 */
#include "port/net/CookieStore.h"
#include "port/net/HttpClient.h"
#include "port/net/HttpRequest.h"
#include "port/net/HttpResult.h"
#include "port/net/UrlError.h"
#include "port/ui/views/NavigationController.h"
#include "port/ui/views/NavigationItem.h"
#include "port/ui/views/Window.h"
#include "port/ui/web/WebView.h"
#include "sdk/account/CVSign.h"
#include "sdk/account/screens/CVChangeEmailViewController.h"
#include "sdk/account/screens/CVChangePasswordViewController.h"
#include "sdk/account/screens/CVChangePhoneNumberViewController.h"
#include "sdk/account/screens/CVEveryCorvaneIdSettingController.h"
#include "sdk/account/screens/CVMakeProfileViewController.h"
#include "sdk/account/screens/CVShowPolicyViewController.h"
#include "sdk/account/screens/CVShowStipulationViewController.h"
#include "sdk/account/screens/CVSignUpViewController.h"
#include "sdk/account/widgets/CVButton.h"
#include "tests/sdk/account/AccountScreenTest.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using signtest::ResultRecorder;
using signtest::SignInRecorder;
using testsupport::FakeAccountPages;
using testsupport::FakeAccountService;
using testsupport::FakePublisher;

class CVAccountScreens : public signtest::AccountScreenTest {
  protected:
    // A sign-up screen reporting to the engine, whose pending completion is m_recorder's.
    std::shared_ptr<CVSignUpViewController> OpenSignUp(bool agreement,
                                                       const Json::Value& urls = FakeAccountService::Configuration())
    {
        // The block goes to the engine before the screen exists, so a result is recorded however
        // early the screen reports it.
        m_sign->setSignInBlock(m_recorder.Block());
        std::shared_ptr<CVSignUpViewController> screen =
            CVSignUpViewController::initWithDictionary_isShowAgreement_gameCode_deviceKey(
                urls, agreement, std::string(kGameCode), m_sign->cryptoDeviceKey());
        EXPECT_NE(nullptr, screen);
        // The screen gets no completion block of its own here. Its result reaches m_recorder only
        // by way of this delegate.
        screen->setDelegate(m_sign);
        Present(screen);
        // The page has to settle first; the extra turn then lets work queued by the finished load
        // run before a test looks at titles or history.
        Settle(*screen->contentView());
        m_screen.RunTurn();
        return screen;
    }

    // The query the sign-up and add-info pages are expected to be asked with. Tests compare it as
    // one whole string, so the order of the parameters counts as well as their values. An absent
    // device key appears as an empty value, not as a missing parameter.
    std::string PageQuery() const
    {
        return "gameCode=GFK01&encryptedDeviceKey=" + m_sign->cryptoDeviceKey().value_or("") +
               "&locale=en_US&trackingId=" + CVSign::getTrackingId();
    }

    // Opens a screen that reports through its own completion block. It is a template so that the
    // caller gets the concrete screen type back. The block is set before the screen is presented,
    // so a report made while the first page loads would still be counted in m_result.
    template <class Screen> std::shared_ptr<Screen> Open(std::shared_ptr<Screen> screen)
    {
        EXPECT_NE(nullptr, screen);
        screen->setCompletionBlock(m_result.Block());
        Present(screen);
        Settle(*screen->contentView());
        m_screen.RunTurn();
        return screen;
    }

    // OpenSignUp and Open take their blocks from these two members. A table test that wants a
    // separate count per row assigns a new recorder to the member before opening the screen.
    SignInRecorder m_recorder;
    ResultRecorder m_result;
};

TEST_F(CVAccountScreens, SignUpStartsOnItsAgreementOrSignUpPageAndTitlesThePagesItReaches)
{
    std::shared_ptr<CVSignUpViewController> withAgreement = OpenSignUp(true);
    // The agreement page is asked for once, with type=signUp placed before the common query. The
    // sign-up page further down gets the common query alone.
    EXPECT_EQ(std::vector<std::string>{"type=signUp&" + PageQuery()}, Queries(FakeAccountPages::kAgreementPath));
    EXPECT_EQ(std::vector<std::string>{"CVStringShowStipulation"}, TopTitles());
    // The extra query differs from the one the screen itself sends, so this also shows that a page
    // is recognised with other parameters behind its address.
    EXPECT_TRUE(Follow(*withAgreement->contentView(), FakePublisher::HttpUrl("/signup?from=agreement")));
    EXPECT_EQ(std::vector<std::string>{"CVStringSignUp"}, TopTitles());
    EXPECT_TRUE(Follow(*withAgreement->contentView(), FakePublisher::HttpUrl("/agreement?again=1")));
    EXPECT_EQ(std::vector<std::string>{"CVStringShowStipulation"}, TopTitles());

    std::shared_ptr<CVSignUpViewController> plain = OpenSignUp(false);
    // Only the last request is compared, because the publisher's record still holds what the first
    // screen asked for.
    EXPECT_EQ(PageQuery(), Queries(FakeAccountPages::kSignUpPath).back());
    EXPECT_EQ(std::vector<std::string>{"CVStringSignUp"}, TopTitles());
    // Moving between the two pages, and opening a second screen over the first, must not count as
    // an end of the sign-up.
    EXPECT_EQ(0, m_recorder.Calls());
}

TEST_F(CVAccountScreens, SignUpEndsOnItsResultCatchWithTheSessionThePagesLeft)
{
    std::shared_ptr<CVSignUpViewController> screen = OpenSignUp(false);
    // The click goes to the submit address, not to the login result address. The end of the flow
    // must therefore come from where the submit step leads.
    EXPECT_TRUE(m_web.ClickLink(*screen->contentView(), FakePublisher::HttpUrl(FakeAccountPages::kSignUpSubmitPath)));
    ASSERT_TRUE(m_recorder.WaitFor(1));
    EXPECT_EQ("0 Success", m_recorder.Text());
    // The fallback text makes a missing user key show up as a readable mismatch instead of an
    // access to an empty optional.
    EXPECT_EQ(FakeAccountPages::kSignUpUserNumber, m_recorder.UserKey().value_or("(absent)"));
    EXPECT_EQ(FakeAccountPages::kSignUpUserToken, m_recorder.Tokens()["userToken"].asString());
    EXPECT_FALSE(Presented());
    EXPECT_TRUE(m_publisher.RequestsTo(FakeAccountPages::kLoginResultPath).empty()); // refused, never loaded
}

TEST_F(CVAccountScreens, CloseOnASignUpPageTakesThreeMoreStepsBackUntestedAndTestsTheFourth)
{
    std::shared_ptr<CVSignUpViewController> screen = OpenSignUp(true);
    port::ui::WebView& view = *screen->contentView();
    // The agreement page is entry 0, so four links put the history at index 4. Close goes to 3 and
    // the three pending steps go through 2 and 1 to 0, which is why four links are needed to land
    // exactly on the agreement page.
    for (int step = 1; step <= 4; ++step)
        ASSERT_TRUE(Follow(view, FakePublisher::HttpUrl("/signup?step=" + std::to_string(step))));
    ASSERT_EQ(4, HistoryIndex(view));
    ASSERT_EQ(std::vector<std::string>{"CVStringSignUp"}, TopTitles());

    ASSERT_TRUE(PressClose(view));
    // Close went back one page, the three back steps pending went on to the agreement
    // page, and the request for it was tested again, so it titles the screen.
    EXPECT_EQ(0, HistoryIndex(view));
    // A find result of 0 means that the shown address starts with this text. The parameters after
    // type=signUp are left out of the comparison.
    EXPECT_EQ(0u, Shown(view).find(FakePublisher::HttpUrl(FakeAccountPages::kAgreementPath) + "?type=signUp"));
    EXPECT_EQ(std::vector<std::string>{"CVStringShowStipulation"}, TopTitles());
    // Arriving back at the first entry is not a cancel: the screen stays up and nothing is
    // reported.
    EXPECT_TRUE(Presented());
    EXPECT_EQ(0, m_recorder.Calls());
}

TEST_F(CVAccountScreens, CloseOnTheSignUpScreenCancelsOrGoesBack)
{
    // Close cancels when there is no page to go back to, and also on the mobile agreement page
    // although that one has history. Elsewhere it goes back: from /policy one step, 1 to 0, and
    // from the agreement page at index 2 past the sign-up page at 1, down to 0.
    const struct {
        const char* name;
        std::vector<std::string> links;
        bool cancels;
        // Compared only in the rows that go back. In the cancelling rows the screen is gone by
        // then and the value is not read.
        int indexAfter;
    } cases[] = {
        {"no history", {}, true, 0},
        {"the mobile agreement page, with history",
         {FakePublisher::HttpUrl("/mobile/auth?type=agreement&x=1")},
         true,
         1},
        {"a page under no configured address", {FakePublisher::HttpUrl("/policy")}, false, 0},
        {"an agreement page two pages on",
         {FakePublisher::HttpUrl("/signup?step=2"), FakePublisher::HttpUrl("/agreement?again=1")},
         false,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes down the previous row's screen. A row that goes back leaves its screen up, and
        // Presented() would otherwise still see it.
        port::ui::Window::Reset();
        SignInRecorder recorder;
        // Copies of a recorder share what they record: OpenSignUp takes its block from m_recorder,
        // yet the calls are read from the local copy below.
        m_recorder = recorder;
        std::shared_ptr<CVSignUpViewController> screen = OpenSignUp(false);
        port::ui::WebView& view = *screen->contentView();
        for (const std::string& link : c.links)
            ASSERT_TRUE(Follow(view, link));
        ASSERT_TRUE(PressClose(view));
        if (c.cancels) {
            ASSERT_TRUE(recorder.WaitFor(1));
            EXPECT_EQ("69635 User canceled", recorder.Text());
            EXPECT_FALSE(Presented());
        } else {
            EXPECT_EQ(0, recorder.Calls());
            EXPECT_TRUE(Presented());
            EXPECT_EQ(c.indexAfter, HistoryIndex(view));
        }
    }
}

TEST_F(CVAccountScreens, SignUpAppearingDeletesTheBareDomainCookiesOnly)
{
    // A real request with cookies switched on fills the shared store, so the cookies get their
    // domains from the answer and are not planted by hand.
    port::HttpRequest request;
    request.url = FakeAccountPages::SessionCookiesUrl();
    request.useCookies = true;
    ASSERT_EQ(0, port::HttpClient::RunSync(request).errorCode);
    // Returns a list instead of a yes or no, so that a cookie stored twice under different domains
    // would also fail the comparisons.
    auto domainsOf = [](const char* name) {
        std::vector<std::string> domains;
        for (const port::Cookie& cookie : port::CookieStore::All())
            if (cookie.name == name)
                domains.push_back(cookie.domain);
        return domains;
    };
    // Both cookies must be there beforehand, or the empty list expected after the screen has
    // appeared would prove nothing. The leading dot of the domain is what tells the two kinds
    // apart.
    ASSERT_EQ(std::vector<std::string>{"publisher.test"}, domainsOf(FakeAccountPages::kBareCookie));
    ASSERT_EQ(std::vector<std::string>{".publisher.test"}, domainsOf(FakeAccountPages::kDottedCookie));

    OpenSignUp(false);
    EXPECT_TRUE(domainsOf(FakeAccountPages::kBareCookie).empty());
    EXPECT_EQ(std::vector<std::string>{".publisher.test"}, domainsOf(FakeAccountPages::kDottedCookie));
}

TEST_F(CVAccountScreens, TheProfileScreenLetsOnlyItsOwnPagesLoad)
{
    std::shared_ptr<CVMakeProfileViewController> screen =
        Open(CVMakeProfileViewController::initWithDictionary_isShowAgreement_gameCode_deviceKey(
            FakeAccountService::Configuration(), false, std::string(kGameCode), std::nullopt));
    port::ui::WebView& view = *screen->contentView();
    // Unlike the sign-up page, the profile page is asked for with the locale alone: no game code,
    // device key or tracking id.
    EXPECT_EQ(std::vector<std::string>{"locale=en_US"}, Queries(FakeAccountPages::kSetProfilePath));
    // The rows run in order in one view. A refused link leaves the page as it was, so the rows
    // after the second keep the title that the second one set. The other.test row has an accepted
    // path on a different host, which shows that the path alone is not enough.
    const struct {
        std::string url;
        bool allowed;
        const char* title;
    } links[] = {
        {FakePublisher::HttpUrl("/agreement?type=setProfile"), true, "CVStringShowStipulation"},
        {FakePublisher::HttpUrl("/profile/set?step=2"), true, "CVStringProfileName"},
        {FakePublisher::HttpUrl(FakeAccountPages::kLoginResultPath), false, "CVStringProfileName"},
        {FakePublisher::HttpUrl("/elsewhere"), false, "CVStringProfileName"},
        {"http://other.test/profile/set", false, "CVStringProfileName"},
        {"about:blank", false, "CVStringProfileName"},
    };
    for (const auto& link : links) {
        SCOPED_TRACE(link.url);
        EXPECT_EQ(link.allowed, Follow(view, link.url));
        EXPECT_EQ(std::vector<std::string>{link.title}, TopTitles());
    }
    // A refused address is not an end either. That includes the login result address, which
    // finishes a sign-up but means nothing to this screen.
    EXPECT_EQ(0, m_result.Calls());

    // This address continues the path of the accepted /profile/set page, so the screen has to
    // recognise it as the end of the flow and not as one more page to load.
    EXPECT_TRUE(m_web.ClickLink(view, FakePublisher::HttpUrl("/profile/set/finish")));
    ASSERT_TRUE(m_result.WaitFor(1));
    EXPECT_EQ("0 Success", m_result.Text());
    EXPECT_FALSE(Presented());
}

TEST_F(CVAccountScreens, TheManagementFlowsEndWithTheirAlertThenReportOnceTheScreenHasGone)
{
    const Json::Value urls = FakeAccountService::Configuration();
    const struct {
        const char* name;
        // Returns the common base type so that one loop can run the different screens. The screen
        // is made inside the loop, after the window reset, and the captured configuration outlives
        // it.
        std::function<std::shared_ptr<CVReportingViewController>()> make;
        std::string finish;
        // The title and the message joined by " / ", or the fixed text AlertText gives when no
        // alert is up.
        std::string alert;
        std::string result;
    } cases[] = {
        {"password", [&] { return CVChangePasswordViewController::initWithDictionary(urls); },
         "/modify/password/finish", "CVPasswordUpdated / CVPasswordHasUpdated", "0 Success"},
        {"e-mail", [&] { return CVChangeEmailViewController::initWithDictionary(urls); }, "/modify/id/finish",
         "CVEmailVerification / CVVerificationEmailSent", "0 Success"},
        {"publisher-wide id, no alert",
         [&] { return CVEveryCorvaneIdSettingController::initWithDictionary_gameCode_deviceKey(urls, kGameCode, {}); },
         "/add/info/finish", "(no alert)", "0 Success"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        port::ui::Window::Reset();
        ResultRecorder result;
        std::shared_ptr<CVReportingViewController> screen = c.make();
        ASSERT_NE(nullptr, screen);
        screen->setCompletionBlock(result.Block());
        Present(screen);
        Settle(*screen->contentView());
        m_screen.RunTurn();

        EXPECT_TRUE(m_web.ClickLink(*screen->contentView(), FakePublisher::HttpUrl(c.finish)));
        // Waits for whichever comes first, since the last row reports without an alert. Waiting
        // for an alert alone would not end properly there.
        Pump([&] { return !m_screen.Alerts().empty() || result.Calls() > 0; });
        EXPECT_EQ(c.alert, AlertText());
        if (!m_screen.Alerts().empty()) {
            EXPECT_EQ(0, result.Calls()); // the result waits for the button
            ASSERT_TRUE(m_screen.AnswerAlert(0));
        }
        ASSERT_TRUE(result.WaitFor(1));
        EXPECT_EQ(c.result, result.Text());
        // Checked only once the result has arrived: by the time the caller hears of the outcome,
        // the screen must be gone.
        EXPECT_FALSE(Presented());
    }
}

TEST_F(CVAccountScreens, ThePhoneResultCodeIsReadFromTheCatchAddress)
{
    // The leading number of result decides: 0 is a success, and another value is reported as error
    // 65538 with the number in its text. A sign is kept, as in -3, and reading stops at the next
    // parameter. From 12ab the 12 is taken and a line logged; abc counts as 0, also with a line.
    // Without a result parameter the code is -1, and that is logged too.
    const struct {
        const char* query;
        const char* message;
        std::string result;
        size_t logLines;
    } cases[] = {
        {"?result=0", "CVPhoneNumberHasUpdated", "0 Success", 0},
        {"?result=12", "CVFailPhoneNumberHasUpdated", "65538 ErrorCode: 12", 0},
        {"?result=-3&from=page", "CVFailPhoneNumberHasUpdated", "65538 ErrorCode: -3", 0},
        {"?result=abc", "CVPhoneNumberHasUpdated", "0 Success", 1},
        {"?result=12ab", "CVFailPhoneNumberHasUpdated", "65538 ErrorCode: 12", 1},
        {"", "CVFailPhoneNumberHasUpdated", "65538 ErrorCode: -1", 1},
        {"?outcome=0", "CVFailPhoneNumberHasUpdated", "65538 ErrorCode: -1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        port::ui::Window::Reset();
        ResultRecorder result;
        // Open takes its block from m_result, and the copy shares its record with the local
        // recorder, so the checks below see this row's calls alone.
        m_result = result;
        std::shared_ptr<CVChangePhoneNumberViewController> screen = Open(
            CVChangePhoneNumberViewController::initWithDictionary_title(FakeAccountService::Configuration(), "Verify"));
        EXPECT_EQ(std::vector<std::string>{"Verify"}, TopTitles());
        // Started after the screen has opened, so that log lines from its construction and first
        // load are not counted.
        testsupport::LogCapture log;
        EXPECT_TRUE(m_web.ClickLink(*screen->contentView(), FakePublisher::HttpUrl("/modify/phone/finish") + c.query));
        ASSERT_TRUE(Pump([&] { return !m_screen.Alerts().empty(); }));
        // The alert title is the same for success and failure. Only the message and the reported
        // result tell them apart.
        EXPECT_EQ(std::string("CVPhoneNumberUpdated / ") + c.message, AlertText());
        ASSERT_TRUE(m_screen.AnswerAlert(0));
        ASSERT_TRUE(result.WaitFor(1));
        EXPECT_EQ(c.result, result.Text());
        EXPECT_EQ(c.logLines, log.Count("CVChangePhoneNumberViewController"));
    }
    // The phone page address continues the configured query.
    EXPECT_EQ("step=1&" + std::string("locale=en_US&trackingId=") + CVSign::getTrackingId(),
              Queries(FakeAccountPages::kModifyPhonePath).front());
}

TEST_F(CVAccountScreens, CloseOnTheManagementScreens)
{
    const Json::Value urls = FakeAccountService::Configuration();
    auto password = [&] {
        return std::shared_ptr<CVReportingViewController>(CVChangePasswordViewController::initWithDictionary(urls));
    };
    auto email = [&] {
        return std::shared_ptr<CVReportingViewController>(CVChangeEmailViewController::initWithDictionary(urls));
    };
    auto phone = [&] {
        return std::shared_ptr<CVReportingViewController>(
            CVChangePhoneNumberViewController::initWithDictionary_title(urls, "Phone"));
    };
    // Without history, Close ends the password and phone screens. With history the password screen
    // goes back, whereas the e-mail screen ends all the same. The phone screen goes back from a
    // later page but ends on its start page, which the last row reaches again through an address
    // beginning with the configured step=1.
    const struct {
        const char* name;
        std::function<std::shared_ptr<CVReportingViewController>()> make;
        std::vector<std::string> links;
        bool closes;
    } cases[] = {
        {"password, no history", password, {}, true},
        {"password, history",
         password,
         {FakePublisher::HttpUrl("/modify/password?step=2"), FakePublisher::HttpUrl("/modify/password?step=3")},
         false},
        {"e-mail, history",
         email,
         {FakePublisher::HttpUrl("/modify/id?step=2"), FakePublisher::HttpUrl("/modify/id?step=3")},
         true},
        {"phone, no history", phone, {}, true},
        {"phone, history", phone, {FakePublisher::HttpUrl("/modify/phone/verify")}, false},
        {"phone, its start page with history", phone, {FakePublisher::HttpUrl("/modify/phone?step=1&again=1")}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        port::ui::Window::Reset();
        ResultRecorder result;
        std::shared_ptr<CVReportingViewController> screen = c.make();
        screen->setCompletionBlock(result.Block());
        Present(screen);
        port::ui::WebView& view = *screen->contentView();
        Settle(view);
        m_screen.RunTurn();
        for (const std::string& link : c.links)
            ASSERT_TRUE(Follow(view, link));
        // Taken before the press, because going back is checked as exactly one step from here.
        // From index 2 the password row must land on 1, with no further steps as on the sign-up
        // screen.
        const int index = HistoryIndex(view);
        ASSERT_TRUE(PressClose(view));
        if (c.closes) {
            ASSERT_TRUE(result.WaitFor(1));
            EXPECT_EQ("69635 User canceled", result.Text());
            EXPECT_FALSE(Presented());
        } else {
            EXPECT_EQ(index - 1, HistoryIndex(view));
            EXPECT_EQ(0, result.Calls());
        }
    }
}

TEST_F(CVAccountScreens, ThePublisherWideIdScreenLetsOnlyItsAddInfoPagesLoad)
{
    std::shared_ptr<CVEveryCorvaneIdSettingController> screen =
        Open(CVEveryCorvaneIdSettingController::initWithDictionary_gameCode_deviceKey(
            FakeAccountService::Configuration(), std::string(kGameCode), m_sign->cryptoDeviceKey()));
    // This screen sends the full common query, as the plain sign-up page does, and it also carries
    // the sign-up title.
    EXPECT_EQ(std::vector<std::string>{PageQuery()}, Queries(FakeAccountPages::kAddInfoPath));
    EXPECT_EQ(std::vector<std::string>{"CVStringSignUp"}, TopTitles());
    port::ui::WebView& view = *screen->contentView();
    EXPECT_TRUE(Follow(view, FakePublisher::HttpUrl("/add/info?step=2")));
    EXPECT_FALSE(Follow(view, FakePublisher::HttpUrl("/elsewhere")));
    EXPECT_FALSE(Follow(view, "about:blank"));
    // The start page is entry 0 and the accepted step=2 page entry 1, so the two refused addresses
    // have added nothing to the history.
    EXPECT_EQ(1, HistoryIndex(view));
    EXPECT_EQ(0, m_result.Calls());
}

TEST_F(CVAccountScreens, ConfirmOnTheNetworkAlertClosesEveryScreenAndReportsATimeoutWhereItReports)
{
    // The dictionary is not empty, so the screens can still be made from it, but it holds no
    // address for them to open.
    Json::Value urls(Json::objectValue);
    urls["login_result_url"] = FakePublisher::HttpUrl(FakeAccountPages::kLoginResultPath); // no page address at all
    const struct {
        const char* name;
        // The recorder is handed in because each row decides how to connect it. The policy row
        // ignores it, and its result text must then stay "(no completion)".
        std::function<std::shared_ptr<port::ui::ViewController>(const ResultRecorder&)> make;
        std::string result;
    } cases[] = {
        {"profile",
         [&](const ResultRecorder& recorder) {
             auto screen = CVMakeProfileViewController::initWithDictionary_isShowAgreement_gameCode_deviceKey(
                 urls, true, std::string(kGameCode), std::nullopt);
             screen->setCompletionBlock(recorder.Block());
             return screen;
         },
         "69633 Request timeout"},
        {"publisher-wide id",
         [&](const ResultRecorder& recorder) {
             auto screen = CVEveryCorvaneIdSettingController::initWithDictionary_gameCode_deviceKey(urls, {}, {});
             screen->setCompletionBlock(recorder.Block());
             return screen;
         },
         "69633 Request timeout"},
        {"password",
         [&](const ResultRecorder& recorder) {
             auto screen = CVChangePasswordViewController::init();
             screen->setCompletionBlock(recorder.Block());
             return screen;
         },
         "69633 Request timeout"},
        {"policy, no report",
         [&](const ResultRecorder&) { return CVShowPolicyViewController::initWithDictionary(urls); },
         "(no completion)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        port::ui::Window::Reset();
        ResultRecorder result;
        // There is no page to settle here: without an address the alert is expected as soon as the
        // screen is presented.
        Present(c.make(result));
        ASSERT_EQ("CVStringNetworkError / CVStringNetworkErrorDescription", AlertText());
        ASSERT_TRUE(m_screen.AnswerAlert(1)); // Retry: still no address
        // Retrying fails again for the same reason, and the count shows that the new alert
        // replaces the answered one instead of stacking on it.
        EXPECT_EQ(1u, m_screen.Alerts().size());
        ASSERT_TRUE(m_screen.AnswerAlert(0));
        Pump([&] { return !Presented(); });
        // One more turn after the screen has gone, so that a completion queued behind the
        // dismissal is delivered before the result is read.
        m_screen.RunTurn();
        EXPECT_FALSE(Presented());
        EXPECT_EQ(c.result, result.Text());
    }
    // Covers the rows together, retries included: the reported timeout stands for a missing
    // address, and no request went out.
    EXPECT_TRUE(m_publisher.Requests().empty());
}

TEST_F(CVAccountScreens, TheTermsScreenMakesItsBarAnewEachTimeItAppears)
{
    std::shared_ptr<CVShowStipulationViewController> terms =
        CVShowStipulationViewController::initWithDictionary(FakeAccountService::Configuration());
    Present(terms);
    Settle(*terms->contentView());
    m_screen.RunTurn();
    // Kept to be compared at the end, where a different button shows that the bar was built again.
    const auto firstClose = terms->GetNavigationItem()->LeftBarButtonItem();
    EXPECT_EQ(std::vector<std::string>{"CVStringShowStipulation"}, TopTitles());
    EXPECT_EQ(1u, Queries(FakeAccountPages::kStipulationPath).size());

    // A screen presented over it and dismissed again makes it appear once more.
    Present(CVShowPolicyViewController::initWithDictionary(FakeAccountService::Configuration()));
    m_screen.RunTurn();
    EXPECT_EQ(std::vector<std::string>{"CVStringShowPolicy"}, TopTitles());
    ASSERT_TRUE(m_screen.PressButtonWithTag(CVButton::kClose));
    // The screen sits inside a navigation controller, so that controller, and not the screen
    // itself, is what becomes topmost once the policy screen is dismissed.
    Pump([&] { return port::ui::Window::TopMostController() == terms->GetNavigationController(); });
    m_screen.RunTurn();
    EXPECT_NE(firstClose, terms->GetNavigationItem()->LeftBarButtonItem());
    // The rebuilt bar must carry the same title as before, as a single entry.
    EXPECT_EQ(std::vector<std::string>{"CVStringShowStipulation"}, TopTitles());
}

} // namespace
