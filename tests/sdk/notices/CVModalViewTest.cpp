/*
 * Opens a notice board over pages held by a fake publisher, follows links in it as a player would,
 * and checks views, codes, addresses and logs. The usual path is to store the pages, open the
 * board, wait for the list to load, click a link and wait again, because a new click before the
 * load ends would act on a different page state. Opening gives code 3 and closing gives code 1.
 * Whether the back button is there is judged by its place in the view tree, and history positions
 * show whether the board went back or loaded anew.
 */
#include "sdk/notices/CVModalView.h"

#include "port/core/Paths.h"
#include "port/core/Settings.h"
#include "port/net/CookieStore.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/ImageView.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/web/WebNavigator.h"
#include "port/ui/web/WebView.h"
#include "sdk/notices/CVPopupErrorView.h"
#include "tests/sdk/notices/FrameMatch.h"
#include "tests/sdk/notices/OverlayTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using noticetest::OverlayTest;
using noticetest::SameFrame;
using port::ui::Application;
using port::ui::Rect;
using testsupport::FakePublisher;
using CVModalViewTest = OverlayTest;

// Takes the same page names as SetNoticePage, so an ending slash such as in "GFK01/456/" must be
// kept here too.
std::string NoticeUrl(const std::string& name)
{
    return FakePublisher::HttpUrl(std::string(testsupport::FakePopupService::kNoticePath) + name);
}

// The list page with two articles to open.
void SetNoticePages(testsupport::FakePublisher& publisher)
{
    // The endings differ on purpose: "123" has no slash after it and "456/" has one, which gives
    // the click logs the keys 123 and 0.
    publisher.Popups().SetNoticePage("GFK01/list", "<a href=\"123\">First</a> <a href=\"456/\">Second</a>");
    publisher.Popups().SetNoticePage("GFK01/123", "<p>article 123</p>");
    publisher.Popups().SetNoticePage("GFK01/456/", "<p>article 456</p>");
}

// Only a direct child of the board counts. The tests expect the back button to be added and
// removed, not hidden, so a button that was taken out gives false here.
bool IsShown(const ::CVModalView& board, const port::ui::View& view)
{
    return view.Superview() == &board;
}

TEST_F(CVModalViewTest, FirstLoadOfTheListPageShowsNoBackButtonAndLogsNoClick)
{
    SetNoticePages(m_publisher);
    std::shared_ptr<::CVModalView> board = ShowBoard();
    // Checked before the wait for the page, so the code tells that the board was opened and not
    // that its page has loaded.
    EXPECT_EQ(std::vector<int>{3}, Codes());
    EXPECT_EQ(NoticeUrl("GFK01/list"), board->fullURL());
    EXPECT_EQ(board->fullURL(), board->webView_()->RequestUrl());
    // Looked at both before and after the load, since the button must stay away when the first
    // request starts and also when it ends.
    EXPECT_FALSE(IsShown(*board, *board->btnBack_()));
    ASSERT_TRUE(PumpUntilLoaded(*board->webView_()));
    EXPECT_FALSE(IsShown(*board, *board->btnBack_()));
    EXPECT_EQ("Notices", board->labelTitle_()->Text());
    EXPECT_TRUE(m_screen.Shows("Notices"));
    EXPECT_TRUE(Logs(kNoticeClick).empty());

    // The list page got the player's cookies, recorded with the board's address.
    const std::vector<testsupport::FakePageRequest> requests = m_publisher.Popups().PageRequests();
    ASSERT_FALSE(requests.empty());
    // at() throws when a cookie was not sent, so a missing cookie fails the test and is not taken
    // for an empty value.
    EXPECT_EQ("GFK01", requests.back().cookies.at("gameCode"));
    EXPECT_EQ("001", requests.back().cookies.at("channelingCode"));
    for (const port::Cookie& cookie : port::CookieStore::All())
        EXPECT_EQ(FakePublisher::HttpUrl("/notice"), cookie.originUrl) << cookie.name;
}

TEST_F(CVModalViewTest, ArticlesLogAClickWithTheirNoticeKeyAndBringTheBackButton)
{
    SetNoticePages(m_publisher);
    std::shared_ptr<::CVModalView> board = ShowBoard();
    ASSERT_TRUE(PumpUntilLoaded(*board->webView_()));
    struct Case {
        const char* page;
        int noticeKey;
    };
    // Running total of click logs. It grows by one for each article, so back() is the record of
    // the article just opened, and a click logged twice breaks the size check.
    size_t clicks = 0;
    for (const Case& c : {Case{"GFK01/123", 123}, Case{"GFK01/456/", 0}}) {
        EXPECT_TRUE(m_web.ClickLink(*board->webView_(), NoticeUrl(c.page))) << c.page;
        // The button has to be there as soon as the link is followed, before the page has loaded,
        // and still be there after the load.
        EXPECT_TRUE(IsShown(*board, *board->btnBack_())) << c.page;
        EXPECT_TRUE(SameFrame(Rect::Make(0, 0, 45, 45), board->btnBack_()->Frame())) << c.page;
        ASSERT_TRUE(PumpUntilLoaded(*board->webView_())) << c.page;
        EXPECT_TRUE(IsShown(*board, *board->btnBack_())) << c.page;
        const std::vector<testsupport::PublisherLogRecord> logged = Logs(kNoticeClick, ++clicks);
        ASSERT_EQ(clicks, logged.size()) << c.page;
        EXPECT_EQ(c.noticeKey, logged.back().details["NoticeKey"].asInt()) << c.page;
    }

    struct Key {
        const char* address;
        int noticeKey;
    };
    for (const Key& k : {Key{"http://x.test/notice/77?tab=1", 77}, Key{"/", 0}, Key{"no-slash", 0}, Key{"", 0}})
        EXPECT_EQ(k.noticeKey, ::CVModalView::sequenceOf(k.address)) << k.address;
}

TEST_F(CVModalViewTest, ALinkBackToTheListGoesBackAndRemovesTheBackButton)
{
    SetNoticePages(m_publisher);
    std::shared_ptr<::CVModalView> board = ShowBoard();
    port::ui::WebView& web = *board->webView_();
    ASSERT_TRUE(PumpUntilLoaded(web));
    ASSERT_TRUE(m_web.ClickLink(web, NoticeUrl("GFK01/123")));
    ASSERT_TRUE(PumpUntilLoaded(web));
    // Starting point for the step back: the list is history entry 0 and the article is entry 1.
    ASSERT_TRUE(web.CanGoBack());

    // ClickLink returns true as it does for an article, although the outcome is a step back in the
    // history.
    EXPECT_TRUE(m_web.ClickLink(web, board->fullURL()));
    EXPECT_FALSE(IsShown(*board, *board->btnBack_()));
    // An idle web view is not enough to wait for, as it is idle on the article too, at index 1.
    // Index 0 shows that the list is the current page.
    ASSERT_TRUE(Pump([&web] { return !web.IsLoading() && web.Navigation().History().Index() == 0; }));
    // Gives any late navigation or button change time to happen, so that the checks below see the
    // settled state.
    Turns();
    EXPECT_EQ(board->fullURL(), web.Navigation().Page()->url);
    EXPECT_FALSE(web.CanGoBack());
    EXPECT_FALSE(IsShown(*board, *board->btnBack_()));
    // A fresh load of the list from index 1 would have made three entries, with the list at index
    // 2.
    EXPECT_EQ(2u, web.Navigation().History().Entries().size()); // went back, no new entry
}

TEST_F(CVModalViewTest, TheBackButtonGoesBackAPage)
{
    SetNoticePages(m_publisher);
    std::shared_ptr<::CVModalView> board = ShowBoard();
    port::ui::WebView& web = *board->webView_();
    ASSERT_TRUE(PumpUntilLoaded(web));
    ASSERT_TRUE(m_web.ClickLink(web, NoticeUrl("GFK01/123")));
    ASSERT_TRUE(PumpUntilLoaded(web));
    // Reaches the same end state as the link back to the list, this time from the button that the
    // article brought.
    ASSERT_TRUE(Press(*board->btnBack_()));
    ASSERT_TRUE(Pump([&web] { return !web.IsLoading() && web.Navigation().History().Index() == 0; }));
    EXPECT_EQ(board->fullURL(), web.Navigation().Page()->url);
    EXPECT_FALSE(IsShown(*board, *board->btnBack_()));
}

TEST_F(CVModalViewTest, CloseReportsOneSendsTheCloseLogAndLeaves)
{
    SetNoticePages(m_publisher);
    std::shared_ptr<::CVModalView> board = ShowBoard();
    ASSERT_TRUE(PumpUntilLoaded(*board->webView_()));
    ASSERT_TRUE(Press(*board->btnClose_()));
    EXPECT_EQ((std::vector<int>{3, 1}), Codes());
    // The board takes itself out of the root. The local shared pointer keeps it alive for this
    // check.
    EXPECT_EQ(nullptr, board->Superview());
    const std::vector<testsupport::PublisherLogRecord> closes = Logs(kNoticeClose, 1);
    ASSERT_EQ(1u, closes.size());
    // Only the presence of the time is checked here. The game code is one of the details, while
    // the user key is a field of the record itself.
    EXPECT_TRUE(closes[0].details.isMember("RemainTime"));
    EXPECT_EQ("GFK01", closes[0].details["GameCode"].asString());
    EXPECT_EQ("U100", closes[0].record["I_ChannelUserId"].asString());
}

TEST_F(CVModalViewTest, RunAndBlankLinksLogTheArticleShownAndDeclinedDialogsLeaveTheBoardOpen)
{
    // G2 has a store address and the app name "missinggame". Its [run] link below leads to an
    // alert with "Later" and "Install".
    m_publisher.Popups().SetGame("G2", "https://store.test/g2", "missinggame");
    SetNoticePages(m_publisher);
    std::shared_ptr<::CVModalView> board = ShowBoard();
    port::ui::WebView& web = *board->webView_();
    ASSERT_TRUE(PumpUntilLoaded(web));
    ASSERT_TRUE(m_web.ClickLink(web, NoticeUrl("GFK01/123")));
    ASSERT_TRUE(PumpUntilLoaded(web));
    // The article's own click.
    const size_t clicks = Logs(kNoticeClick, 1).size();

    // Both tagged links return false, where an article returned true, so the web view stays on the
    // article. For [blankLink] the part after the tag is handed over.
    EXPECT_FALSE(m_web.ClickLink(web, "http://[blankLink]https://site.test/news"));
    EXPECT_EQ("https://site.test/news", port::DialogLayer::HandOffs().back().url);
    EXPECT_FALSE(m_web.ClickLink(web, "http://[run]G2"));
    ASSERT_TRUE(AwaitAlert());
    EXPECT_EQ((std::vector<std::string>{"Later", "Install"}), m_screen.Alerts().back().buttons);
    // Button 0 is "Later". Declining opens no store, so the one hand-off counted below is still
    // the one from the blank link.
    ASSERT_TRUE(m_screen.AnswerAlert(0));
    m_screen.RunTurn();
    EXPECT_EQ(board->Superview(), m_root->RootView().get());
    EXPECT_EQ(std::vector<int>{3}, Codes());
    EXPECT_EQ(1u, port::DialogLayer::HandOffs().size());

    const std::vector<testsupport::PublisherLogRecord> logged = Logs(kNoticeClick, clicks + 2);
    ASSERT_EQ(clicks + 2, logged.size());
    // Neither link has 123 in its address, so the key has to come from the article on show.
    EXPECT_EQ(123, logged[clicks].details["NoticeKey"].asInt());
    EXPECT_EQ(123, logged[clicks + 1].details["NoticeKey"].asInt());
    EXPECT_EQ(1u, CountDebug("Override Url : RUN"));
    EXPECT_EQ(1u, CountDebug("Override Url : NEW_WINDOW"));
}

TEST_F(CVModalViewTest, LayoutFollowsTheStatusBarAndATurnKeepsTheBackButtonInPlace)
{
    struct Case {
        bool statusBar;
        // The web frame is relative to the board. Without a status bar 45 + 275 = 320 is the
        // board's full height; with one, 45 + 255 = 300 against a height of 280.
        Rect frame, web;
    };
    // Under a status bar the page reaches 20 points past the board's lower edge.
    for (const Case& c : {Case{false, Rect::Make(0, 0, 480, 320), Rect::Make(0, 45, 480, 275)},
                          Case{true, Rect::Make(0, 20, 480, 280), Rect::Make(0, 45, 480, 255)}}) {
        Application::SetStatusBarShown(c.statusBar);
        std::shared_ptr<::CVModalView> board = ShowBoard();
        EXPECT_TRUE(SameFrame(c.frame, board->Frame())) << c.statusBar;
        EXPECT_TRUE(SameFrame(c.web, board->webView_()->Frame())) << c.statusBar;
        EXPECT_TRUE(SameFrame(c.web, board->errorView()->Frame())) << c.statusBar;
        // The bar is 45 points high with room for a square button at each end, so close starts at
        // 480 - 45 = 435 and the title gets 480 - 2 * 45 = 390.
        EXPECT_TRUE(SameFrame(Rect::Make(0, 0, 480, 45), board->imageBarView_()->Frame())) << c.statusBar;
        EXPECT_TRUE(SameFrame(Rect::Make(435, 0, 45, 45), board->btnClose_()->Frame())) << c.statusBar;
        EXPECT_TRUE(SameFrame(Rect::Make(45, 0, 390, 45), board->labelTitle_()->Frame())) << c.statusBar;
        // Removes the board so that the next case starts with none in the root.
        board->RemoveFromSuperview();
    }

    Application::SetStatusBarShown(false);
    port::Settings::Set("supported_orientations",
                        "UIInterfaceOrientationPortrait,UIInterfaceOrientationLandscapeRight");
    SetNoticePages(m_publisher);
    std::shared_ptr<::CVModalView> board = ShowBoard();
    ASSERT_TRUE(PumpUntilLoaded(*board->webView_()));
    // An article is opened first so that the back button is in the board when the screen turns.
    ASSERT_TRUE(m_web.ClickLink(*board->webView_(), NoticeUrl("GFK01/123")));
    ASSERT_TRUE(m_screen.TurnScreen(Application::kPortrait));
    m_screen.RunTurn();
    // The same rules with a width of 320: close starts at 275, the title gets 230, and the page
    // has 480 - 45 = 435 in height.
    EXPECT_TRUE(SameFrame(Rect::Make(0, 0, 320, 480), board->Frame()));
    EXPECT_TRUE(SameFrame(Rect::Make(0, 45, 320, 435), board->webView_()->Frame()));
    EXPECT_TRUE(SameFrame(Rect::Make(0, 45, 320, 435), board->errorView()->Frame()));
    EXPECT_TRUE(SameFrame(Rect::Make(275, 0, 45, 45), board->btnClose_()->Frame()));
    EXPECT_TRUE(SameFrame(Rect::Make(45, 0, 230, 45), board->labelTitle_()->Frame()));
    EXPECT_TRUE(IsShown(*board, *board->btnBack_()));
    EXPECT_TRUE(SameFrame(Rect::Make(0, 0, 45, 45), board->btnBack_()->Frame()));
}

TEST_F(CVModalViewTest, TitleComesFromTheCallerElseFromTheBundle)
{
    struct Case {
        std::optional<std::string> given;
        bool bundle;
        std::string shown;
        size_t missingLines;
    };
    // The order matters, because the last case deletes the bundle for the rest of the test and the
    // second one still needs its "Notices". With neither a title nor a bundle the label is empty
    // and one debug line is written.
    const Case cases[] = {
        {std::string("Events"), true, "Events", 0}, {std::nullopt, true, "Notices", 0}, {std::nullopt, false, "", 1}};
    for (const Case& c : cases) {
        if (!c.bundle)
            std::filesystem::remove_all(port::Paths::Bundle() + "/CVPopupResources.bundle");
        // Built directly because the title is the argument under test. No handler is given, so
        // only the label and the debug lines are checked.
        std::shared_ptr<::CVModalView> board = ::CVModalView::
            initWithGameCode_titleText_urlValues_cryptoKey_cryptoInitVector_clientId_channel_parent_popupHandler(
                std::string(kGameCode), c.given, UrlValues(), std::nullopt, std::nullopt, std::string(kUserKey), 0,
                m_root, nullptr);
        m_root->RootView()->AddSubview(board);
        board->showModalView();
        EXPECT_EQ(c.shown, board->labelTitle_()->Text()) << c.shown;
        EXPECT_EQ(c.missingLines, CountDebug("CVPopupResources.bundle File is not found.")) << c.shown;
        board->RemoveFromSuperview();
    }
}

TEST_F(CVModalViewTest, AFailedPageShowsTheErrorPanelUntilTheNextLoadStarts)
{
    SetNoticePages(m_publisher);
    std::shared_ptr<::CVModalView> board = ShowBoard();
    // The list must still be loading at this point, so there is no wait for the load before it.
    ASSERT_TRUE(m_web.FailPending(*board->webView_(), -1009));
    Turns();
    EXPECT_FALSE(board->errorView()->IsHidden());
    EXPECT_TRUE(m_web.ClickLink(*board->webView_(), NoticeUrl("GFK01/123")));
    // Checked with no turn after the click: the start of a load hides the panel, whether or not
    // that load succeeds later.
    EXPECT_TRUE(board->errorView()->IsHidden());
}

} // namespace
