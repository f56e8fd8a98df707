/*
 * Drives the achievement web page through a scripted web view and a fake publisher, checking what
 * it reports, sends and lays out. A test builds the view through the fixture, usually pumps until
 * the page has loaded, then clicks links or presses buttons and reads the recorded codes, cookies,
 * frames, log lines and alerts. Those records live in the fixture and in process-wide helpers, so
 * loops either clear them or compare counts taken before and after. Code 0 stands for the opening,
 * 2 for a reward and 3 for the close, and 2 is held back until the close.
 */
#include "sdk/notices/CVAchievementView.h"

#include "port/core/Paths.h"
#include "port/core/Settings.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/web/WebNavigator.h"
#include "port/ui/web/WebView.h"
#include "tests/sdk/notices/FrameMatch.h"
#include "tests/sdk/notices/RewardPageTest.h"
#include "tests/support/net/publisher/PublisherCipher.h"
#include "tests/support/net/publisher/PublisherVectors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace vectors = testsupport::publisher_vectors;
using noticetest::AnsweringParent;
using noticetest::RewardPageTest;
using noticetest::SameFrame;
using port::ui::Application;
using port::ui::Rect;

// Adds the creation of the achievement view to the shared reward page fixture. A null parent makes
// the handler the receiver of every code, the opening included, which is why ShowWithHandler suits
// tests that are not about the parent.
class AchievementViewTest : public RewardPageTest {
  protected:
    // Over the root's view as the module puts it, then shown.
    std::shared_ptr<::CVAchievementView> Show(const Json::Value& parameters,
                                              const ::CVAchievementView::ViewControllerPtr& parent,
                                              std::function<void(int)> handler)
    {
        std::shared_ptr<::CVAchievementView> view =
            ::CVAchievementView::initWithUrl_parameters_parent_achievementHandler(AchievementUrls(), parameters, parent,
                                                                                  std::move(handler));
        m_root->RootView()->AddSubview(view);
        view->showModalView();
        return view;
    }
    std::shared_ptr<::CVAchievementView> ShowWithHandler() { return Show(PageParameters(), nullptr, Handler()); }
};

using CVAchievementViewTest = AchievementViewTest;

// Tests for a direct parent, not a hidden flag: the view shows a control by adding it and hides it
// by taking it out.
bool IsShown(const ::CVAchievementView& view, const port::ui::View& control)
{
    return control.Superview() == &view;
}

TEST_F(CVAchievementViewTest, ClosingReportsARewardOnlyAfterARewardScriptRan)
{
    struct Case {
        const char* address;
        std::vector<std::string> scripts;
        std::vector<int> codes;
    };
    // The marker host matches in any letter case and the script may follow other query fields, but
    // without an action field no script runs and code 2 is missing at the close.
    const Case cases[] = {
        {nullptr, {}, {0, 3}},
        {"http://receiveRewardOk/?action=grant('A1')", {"grant('A1')"}, {0, 2, 3}},
        {"http://receiverewardok/?x=1&action=grant(2)", {"grant(2)"}, {0, 2, 3}},
        {"http://receiveRewardOk/?x=1", {}, {0, 3}},
        // A marker inside another address is no reward.
        {"http://site.test/?next=http://receiveRewardOk/?action=grant(3)", {}, {0, 3}},
    };
    for (const Case& c : cases) {
        const std::string label = c.address ? c.address : "(no reward)";
        // The codes pile up in the fixture, so without this a later case would also see those of
        // the earlier ones.
        m_codes.clear();
        std::shared_ptr<::CVAchievementView> view = ShowWithHandler();
        ASSERT_TRUE(PumpUntilLoaded(*view->webView_())) << label;
        if (c.address)
            m_web.ClickLink(*view->webView_(), c.address);
        EXPECT_EQ(c.scripts, m_web.ScriptsAsked(*view->webView_())) << label;
        EXPECT_EQ(std::vector<int>{0}, Codes()) << label; // a reward waits for the close
        ASSERT_TRUE(Press(*view->btnClose_())) << label;
        EXPECT_EQ(c.codes, Codes()) << label;
        EXPECT_EQ(nullptr, view->Superview()) << label;
    }
}

TEST_F(CVAchievementViewTest, CodesGoToAParentThatTakesThemElseTheHandlerButTheOpeningOnlyWithoutAParent)
{
    const std::string reward = "http://receiveRewardOk/?action=grant(1)";
    // A parent that takes no achievement codes: 0 is lost, 2 and 3 reach the handler.
    auto plain = std::make_shared<port::ui::ViewController>();
    std::shared_ptr<::CVAchievementView> view = Show(PageParameters(), plain, Handler());
    m_web.ClickLink(*view->webView_(), reward);
    ASSERT_TRUE(Press(*view->btnClose_()));
    EXPECT_EQ((std::vector<int>{2, 3}), Codes());

    // A parent that takes them gets all three; the handler nothing.
    m_codes.clear();
    auto answering = std::make_shared<AnsweringParent>();
    view = Show(PageParameters(), answering, Handler());
    m_web.ClickLink(*view->webView_(), reward);
    ASSERT_TRUE(Press(*view->btnClose_()));
    EXPECT_EQ((std::vector<int>{0, 2, 3}), answering->codes);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(CVAchievementViewTest, CookiesCarryTheParametersFormEncodedWithTheTokenEnciphered)
{
    // The entries of the nested "extra" object are expected as cookies of their own, beside the
    // top-level ones, while "extra" itself gives none.
    Json::Value parameters = PageParameters();
    parameters["extra"]["accessToken"] = "tok en/1";
    parameters["extra"]["clientId"] = "client";
    parameters["titleBar"] = "Achievements";
    parameters["note"] = "a b&c=d;e";
    parameters["count"] = 7; // not a text: no cookie
    std::shared_ptr<::CVAchievementView> view = Show(parameters, nullptr, Handler());
    ASSERT_TRUE(PumpUntilLoaded(*view->webView_()));

    const std::map<std::string, std::string> cookies = StoredCookies();
    EXPECT_EQ("AppStore", cookies.at("marketType"));
    // Form encoding turns the plus of GMT+09:00 into %2B and its colons into %3A.
    EXPECT_EQ("GMT%2B09%3A00", cookies.at("timeZone"));
    // A space becomes a plus, and the separators are escaped; a bare semicolon would end the
    // cookie's value early.
    EXPECT_EQ("a+b%26c%3Dd%3Be", cookies.at("note"));
    EXPECT_EQ("GFK01", cookies.at("gameCode"));
    EXPECT_EQ("U100", cookies.at("userId"));
    EXPECT_EQ("client", cookies.at("clientId"));
    // Deciphering gives the form-encoded text, not "tok en/1", so the token is encoded first and
    // enciphered second. Swapping the steps would change what the server reads.
    EXPECT_EQ("tok+en%2F1",
              testsupport::PublisherCipher::DecipherHex(cookies.at("accessToken"), vectors::kKeyHex, vectors::kIvHex)
                  .value_or("(does not decipher)"));
    // The cipher's key and vector must stay out of the cookies, since they would let a reader of
    // the cookies recover the token. The title goes to the label instead.
    for (const char* hidden : {"cryptoKey", "cryptoVector", "titleBar", "count", "extra"})
        EXPECT_EQ(0u, cookies.count(hidden)) << hidden;
    EXPECT_EQ("Achievements", view->labelTitle_()->Text());

    const std::vector<testsupport::FakePageRequest> requests = m_publisher.Rewards().PageRequests();
    ASSERT_FALSE(requests.empty());
    // Looks at the cookies that came with the page request, because a stored cookie alone does not
    // prove that it was sent.
    EXPECT_EQ("GFK01", requests.back().cookies.at("gameCode"));
    EXPECT_EQ("AppStore", requests.back().cookies.at("marketType"));
}

TEST_F(CVAchievementViewTest, TheBackButtonLoadsTheStartPageAgain)
{
    std::shared_ptr<::CVAchievementView> view = ShowWithHandler();
    port::ui::WebView& web = *view->webView_();
    ASSERT_TRUE(PumpUntilLoaded(web));
    EXPECT_FALSE(IsShown(*view, *view->btnBack_()));
    EXPECT_TRUE(m_web.ClickLink(web, AchievementPage("detail")));
    // Checked before the detail page has finished loading: the click itself brings the button in.
    EXPECT_TRUE(IsShown(*view, *view->btnBack_()));
    ASSERT_TRUE(PumpUntilLoaded(web));

    ASSERT_TRUE(Press(*view->btnBack_()));
    // The three entries are the start page, the detail page and the start page again. Waiting only
    // for the load to end could pass at once, before the new load has begun.
    ASSERT_TRUE(Pump([&web] { return !web.IsLoading() && web.Navigation().History().Entries().size() == 3; }));
    EXPECT_EQ(view->fullURL(), web.Navigation().Page()->url);
    // The index counts from zero, so 2 is the newest entry. A step back would have left two
    // entries and index 0.
    EXPECT_EQ(2, web.Navigation().History().Index()); // a new load, not a step back
    EXPECT_FALSE(IsShown(*view, *view->btnBack_()));
}

TEST_F(CVAchievementViewTest, AfterATurnUnderAShownStatusBarThePageStartsAtTheTopEdge)
{
    Application::SetStatusBarShown(true);
    port::Settings::Set("supported_orientations",
                        "UIInterfaceOrientationPortrait,UIInterfaceOrientationLandscapeRight");
    std::shared_ptr<::CVAchievementView> view = ShowWithHandler();
    // On the 480 x 320 landscape screen the view gives up 20 at the top for the status bar, so its
    // height is 320 - 20 = 280.
    EXPECT_TRUE(SameFrame(Rect::Make(0, 20, 480, 280), view->Frame()));
    // The web view begins below the 45 high title row. Its height is the screen's less 20 and 45,
    // here 320 - 65 = 255.
    EXPECT_TRUE(SameFrame(Rect::Make(0, 45, 480, 255), view->webView_()->Frame()));

    ASSERT_TRUE(m_screen.TurnScreen(Application::kPortrait));
    m_screen.RunTurn();
    // After the turn the view takes the whole 320 x 480 screen from y = 0, although the status bar
    // setting has not changed.
    EXPECT_TRUE(SameFrame(Rect::Make(0, 0, 320, 480), view->Frame()));
    // The same subtraction holds in portrait: 480 - 65 = 415.
    EXPECT_TRUE(SameFrame(Rect::Make(0, 45, 320, 415), view->webView_()->Frame()));
    // The button is a square of 45 at the right edge, 320 - 45 = 275, and the title fills the 230
    // between x = 45 and that button.
    EXPECT_TRUE(SameFrame(Rect::Make(275, 0, 45, 45), view->btnClose_()->Frame()));
    EXPECT_TRUE(SameFrame(Rect::Make(45, 0, 230, 45), view->labelTitle_()->Frame()));
    EXPECT_EQ(1u, CountDebug("Portrait: width=320.000000"));
}

TEST_F(CVAchievementViewTest, PseudoAddressesAndOtherLinks)
{
    struct Case {
        std::string address;
        bool loads;
        std::string log;
        // The next address the page loads; "" when it stays.
        std::string next;
    };
    const std::string detail = AchievementPage("detail");
    // The user id is joined with "&" when the address already has a query and with "?" when it has
    // none. The [selfLink] marker is merely stripped. An ordinary link has an empty next address
    // because nothing is rewritten, though it does load.
    const Case cases[] = {
        {"http://[userIdLink]" + detail + "?tab=1", true, "Override Url : NEED_USER_ID", detail + "?tab=1&userId=U100"},
        {"http://[userIdLink]" + detail, true, "Override Url : NEED_USER_ID", detail + "?userId=U100"},
        {"http://[selfLink]" + detail, true, "Override Url : CURRENT_WINDOW", detail},
        {"http://[blankLink]https://site.test/news", false, "Override Url : NEW_WINDOW", ""},
        {"https://site.test/other", true, "Override Url : DEFAULT", ""},
    };
    for (const Case& c : cases) {
        std::shared_ptr<::CVAchievementView> view = ShowWithHandler();
        port::ui::WebView& web = *view->webView_();
        ASSERT_TRUE(PumpUntilLoaded(web)) << c.address;
        // The log outlives the case and two cases expect the same line, so only the increase by
        // one is meaningful.
        const size_t lines = CountDebug(c.log);
        EXPECT_EQ(c.loads, m_web.ClickLink(web, c.address)) << c.address;
        EXPECT_EQ(lines + 1, CountDebug(c.log)) << c.address;
        if (!c.next.empty()) {
            ASSERT_TRUE(Pump([&web, &c] { return web.RequestUrl() == c.next; })) << c.address;
        }
        view->RemoveFromSuperview();
    }
    // Checked after the loop, so it also proves that none of the other four links was handed off.
    ASSERT_EQ(1u, port::DialogLayer::HandOffs().size());
    EXPECT_EQ("https://site.test/news", port::DialogLayer::HandOffs()[0].url);
}

TEST_F(CVAchievementViewTest, RunLinksAskFromTheAchievementBundleAndWithoutItShowNothing)
{
    // Registers the game the link names; the alert below shows that it counts as not installed.
    m_publisher.Popups().SetGame("G2", "https://store.test/g2", "missinggame");
    std::shared_ptr<::CVAchievementView> view = ShowWithHandler();
    ASSERT_TRUE(PumpUntilLoaded(*view->webView_()));
    EXPECT_FALSE(m_web.ClickLink(*view->webView_(), "http://[run]G2"));
    ASSERT_TRUE(AwaitAlert());
    EXPECT_EQ("This game is not installed. Open its store page?", m_screen.Alerts().back().message);
    EXPECT_EQ((std::vector<std::string>{"Later", "Install"}), m_screen.Alerts().back().buttons);
    // Button 0 is "Later": it dismisses the alert and leaves the page open, so no closing code
    // follows.
    ASSERT_TRUE(m_screen.AnswerAlert(0));
    m_screen.RunTurn();
    EXPECT_EQ(view->Superview(), m_root->RootView().get());
    EXPECT_EQ(std::vector<int>{0}, Codes());

    // Deleted only after the first link has worked, so the second click differs from the first in
    // nothing but the absent bundle.
    std::filesystem::remove_all(port::Paths::Bundle() + "/CVAchievementResources.bundle");
    const size_t alerts = m_screen.Alerts().size();
    EXPECT_FALSE(m_web.ClickLink(*view->webView_(), "http://[run]G2"));
    // The log line marks the point where the request has given up. The turns after it give a late
    // alert the chance to appear before the counts are compared.
    ASSERT_TRUE(Pump([this] { return CountDebug("CVAchievementResources.bundle File is not found.") == 1; }));
    Turns();
    EXPECT_EQ(alerts, m_screen.Alerts().size());
}

} // namespace
