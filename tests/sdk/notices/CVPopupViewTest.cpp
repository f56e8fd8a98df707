/*
 * Exercises the popup notice view against a fake publisher and checks what leaves it: cookies,
 * verdicts on clicked addresses, result codes, log records, marks that hide a notice for the day,
 * and which subviews show. The cookie tests mostly just construct a view, because construction
 * already fills the cookie store. The others put a view up, let its pages load, press its buttons
 * or click links, and read back the codes and logs, which accumulate over a test. Loads and
 * requests finish on later turns, so a test pumps before it asserts. The last test runs without a
 * handler, so the results reach the game's bridge instead.
 */
#include "sdk/notices/CVPopupView.h"

#include "app/VantrelViewController.h"
#include "game/social/bridges/VtCorvaPop.h"
#include "port/core/DeviceInfo.h"
#include "port/net/CookieStore.h"
#include "port/plist/PropertyList.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/ActivityIndicatorView.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/ImageView.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/ScrollView.h"
#include "port/ui/views/Window.h"
#include "port/ui/web/WebNavigator.h"
#include "port/ui/web/WebView.h"
#include "sdk/notices/CVCPDataManager.h"
#include "sdk/notices/CVModalView.h"
#include "sdk/notices/CVOverlayCookies.h"
#include "sdk/notices/CVPopupErrorView.h"
#include "sdk/notices/CVPopupViewDelegate.h"
#include "tests/sdk/notices/OverlayTest.h"
#include "tests/sdk/notices/PopupBridgeListener.h"
#include "tests/support/net/publisher/PublisherCipher.h"
#include "tests/support/net/publisher/PublisherVectors.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using noticetest::OverlayTest;
using testsupport::FakePopupService;
using testsupport::FakePublisher;
using Cookies = std::map<std::string, std::string>;
using Text = std::optional<std::string>;

// The view enciphers with this key and vector and the tests decipher with the same pair, so a
// token can be compared as plain text.
constexpr const char* kKey = testsupport::publisher_vectors::kKeyHex;
constexpr const char* kIv = testsupport::publisher_vectors::kIvHex;

// Callers may drop the returned view, since the cookies are stored while it is being initialised.
// The key is optional so that a test can leave it out and see what happens to the token.
std::shared_ptr<::CVPopupView> WithExtraData(const Json::Value& extraData, const Text& key)
{
    return ::CVPopupView::
        initWithInfo_urlValues_cryptoKey_cryptoInitVector_gameCode_isPopup_isBlackStyle_clientId_extraData_channel_parent_popupHandler(
            ::CVCPDataManager::init(), OverlayTest::UrlValues(), key, std::string(kIv),
            std::string(OverlayTest::kGameCode), true, false, std::string(OverlayTest::kUserKey), extraData, 0, nullptr,
            nullptr);
}

using CVPopupViewTest = OverlayTest;

TEST_F(CVPopupViewTest, CookiesOfTheChannelForm)
{
    struct Case {
        int channel;
        Cookies expected;
    };
    // Only channel 0 names the game and its channeling code; 1 and 2 send just the time zone and
    // the market. Whole maps are compared, so an additional cookie fails the case as well as a
    // missing one.
    const Case cases[] = {
        {0, {{"gameCode", "GFK01"}, {"channelingCode", "001"}, {"timeZone", "GMT+09:00"}, {"marketType", "AppStore"}}},
        {1, {{"timeZone", "GMT+09:00"}, {"marketType", "AppStore"}}},
        {2, {{"timeZone", "GMT+09:00"}, {"marketType", "AppStore"}}},
    };
    for (const Case& c : cases) {
        // The store outlives each view. Without this, the gameCode stored for channel 0 could
        // still be there when channel 1 is compared.
        port::CookieStore::DeleteAll();
        ::CVPopupView::
            initWithInfo_urlValues_cryptoKey_cryptoInitVector_gameCode_isPopup_isBlackStyle_clientId_channel_parent_popupHandler(
                ::CVCPDataManager::init(), UrlValues(), std::string(kKey), std::string(kIv), std::string(kGameCode),
                true, false, std::string(kUserKey), c.channel, nullptr, nullptr);
        EXPECT_EQ(c.expected, StoredCookies()) << "channel " << c.channel;
    }
}

TEST_F(CVPopupViewTest, CookiesTellTheTimeZoneAsAnOffsetFromGmt)
{
    struct Case {
        long secondsEast;
        const char* text;
    };
    // The sign is written once and hours and minutes are both positive: -(3 * 3600 + 1800) is
    // -12600 seconds, three and a half hours west, so "GMT-03:30". Zero gives plain "GMT" with no
    // digits.
    for (const Case& c : {Case{9 * 3600, "GMT+09:00"}, Case{0, "GMT"}, Case{-(3 * 3600 + 1800), "GMT-03:30"},
                          Case{5 * 3600 + 45 * 60, "GMT+05:45"}}) {
        port::DeviceInfo::SetTimeZoneSource([&c](double) {
            return port::DeviceInfo::TimeZone{"Test/Zone", "TZ", c.secondsEast};
        });
        EXPECT_EQ(c.text, CVOverlayCookies::getTimeZone()) << c.secondsEast;
    }
}

TEST_F(CVPopupViewTest, CookiesOfTheExtraDataFormCarryTheTokenEnciphered)
{
    // Three entries change on their way into a cookie: appId becomes clientId, sdkVersion becomes
    // sdkVer, and accessToken keeps its name but is enciphered. Others, such as note, pass under
    // their own name even when empty.
    Json::Value extra(Json::objectValue);
    extra["appId"] = "kakao-app-7";
    extra["sdkVersion"] = "1.9.2";
    extra["accessToken"] = "token-abc";
    extra["note"] = "";
    WithExtraData(extra, std::string(kKey));
    Cookies cookies = StoredCookies();
    ASSERT_EQ(1u, cookies.count("accessToken"));
    const std::string token = cookies["accessToken"];
    // Decoding the token and encoding it again gives back the same text only if it already used
    // the letter case that ToHex writes.
    EXPECT_EQ(testsupport::PublisherCipher::ToHex(*testsupport::PublisherCipher::FromHex(token)), token); // upper case
    EXPECT_EQ("token-abc", testsupport::PublisherCipher::DecipherHex(token, kKey, kIv).value_or("(none)"));
    // The token has been checked by deciphering it, so it is taken out and the remaining cookies
    // can be compared as one map. The channeling code is "003" here although WithExtraData passes
    // channel 0.
    cookies.erase("accessToken");
    const Cookies expected = {
        {"clientId", "kakao-app-7"}, {"sdkVer", "1.9.2"},        {"gameCode", "GFK01"},     {"userId", "U100"},
        {"channelingCode", "003"},   {"marketType", "AppStore"}, {"timeZone", "GMT+09:00"}, {"note", ""}};
    EXPECT_EQ(expected, cookies);

    // An entry the data lacks is not moved; a token that cannot be enciphered is not sent.
    port::CookieStore::DeleteAll();
    extra.removeMember("appId");
    WithExtraData(extra, std::nullopt);
    cookies = StoredCookies();
    EXPECT_EQ(0u, cookies.count("clientId"));
    // The missing entry must not turn up under either name, neither the cookie's nor the one it
    // has in the data.
    EXPECT_EQ(0u, cookies.count("appId"));
    EXPECT_EQ(0u, cookies.count("accessToken"));
    // The absent key costs only the token; the other entries are still stored.
    EXPECT_EQ("1.9.2", cookies["sdkVer"]);

    // A value that would end the header or add a cookie is left out.
    port::CookieStore::DeleteAll();
    // A semicolon ends a cookie's value and a line break ends the header line. Such entries are
    // dropped whole, not shortened or escaped.
    extra["note"] = "x; userId=someone-else";
    extra["line"] = "a\r\nX-Injected: 1";
    WithExtraData(extra, std::string(kKey));
    cookies = StoredCookies();
    EXPECT_EQ(0u, cookies.count("note"));
    EXPECT_EQ(0u, cookies.count("line"));
    // The userId text inside note has not replaced the real one.
    EXPECT_EQ("U100", cookies["userId"]);
}

TEST_F(CVPopupViewTest, CookiesReachThePublishersPages)
{
    ShowOneLoaded();
    const std::vector<testsupport::FakePageRequest> requests = m_publisher.Popups().PageRequests();
    ASSERT_FALSE(requests.empty());
    // Looks at the request as the server received it, which the store alone cannot show. Each
    // expected cookie is searched for by name, so others in the same request do not matter.
    const Cookies& sent = requests.back().cookies;
    for (const auto& expected : Cookies{
             {"gameCode", "GFK01"}, {"channelingCode", "001"}, {"timeZone", "GMT+09:00"}, {"marketType", "AppStore"}}) {
        auto found = sent.find(expected.first);
        ASSERT_NE(sent.end(), found) << expected.first;
        EXPECT_EQ(expected.second, found->second);
    }
}

// Clicks one address after another in the same page and checks four things for each: the verdict,
// the first debug line, the effect, and the running total of click logs. The rows share one view,
// so codes, scripts and logs carry over and the order of the rows matters.
TEST_F(CVPopupViewTest, NavigationFilterDecidesEachKindOfAddress)
{
    // These two are the targets of the userIdLink and selfLink rows, which load in the main web
    // view and not in the notice's own.
    m_publisher.Popups().SetPage("u.html", "<p>u</p>");
    m_publisher.Popups().SetPage("s.html", "<p>s</p>");
    std::shared_ptr<::CVPopupView> view = ShowOneLoaded();
    port::ui::WebView& page = *view->webViews_()[0];
    port::ui::WebView& main = *view->webView_();
    const std::string pageUrl = FakePublisher::PageUrl("a.html");

    struct Row {
        std::string url;
        bool allowed;
        // The filter's first debug line ("" for none), and the click logs the address leads
        // to, a load it starts in the main web view included.
        std::string debug;
        size_t clickLogs;
        std::function<void()> effect;
    };
    // The closures run after the click, long after this call has returned, so the address is
    // copied into them while the web view is only referenced.
    auto mainLoads = [&main](const std::string& url) { return [&main, url] { EXPECT_EQ(url, main.RequestUrl()); }; };
    // The game info request goes out on a later turn, so this pumps until the fake has recorded
    // the code instead of looking once.
    auto asked = [this](const std::string& gameCode) {
        return [this, gameCode] {
            EXPECT_TRUE(Pump([&] {
                const std::vector<std::string> codes = m_publisher.Popups().GameInfoRequests();
                return std::find(codes.begin(), codes.end(), gameCode) != codes.end();
            })) << gameCode;
        };
    };
    // A marker at the start of the address selects the action, and "%5Brun%5D" counts the same as
    // "[run]". With userIdLink the id is added after "?" when the target has no query and after
    // "&" when it has one: "u.html?tab=2" becomes "u.html?tab=2&userId=U100". The page's own
    // address in capitals is not logged as a click. In the last row the marker stands inside a
    // query, so it is an ordinary link.
    const Row rows[] = {
        {"http://[run]GAME2", false, "Override Url : RUN", 1, asked("GAME2")},
        {"http://%5Brun%5DGAME3", false, "Override Url : RUN", 1, asked("GAME3")},
        {"http://[blankLink]https://store.test/app/1", false, "Override Url : NEW_WINDOW", 1,
         [] { EXPECT_EQ("https://store.test/app/1", port::DialogLayer::HandOffs().back().url); }},
        {"http://[userIdLink]" + FakePublisher::PageUrl("u.html"), true, "Override Url : NEED_USER_ID", 1,
         mainLoads(FakePublisher::PageUrl("u.html") + "?userId=U100")},
        {"http://[userIdLink]" + FakePublisher::PageUrl("u.html?tab=2"), true, "Override Url : NEED_USER_ID", 1,
         mainLoads(FakePublisher::PageUrl("u.html") + "?tab=2&userId=U100")},
        {"http://[selfLink]" + FakePublisher::PageUrl("s.html"), true, "Override Url : CURRENT_WINDOW", 1,
         mainLoads(FakePublisher::PageUrl("s.html"))},
        {"http://receiveRewardOk/?action=grant(7)", false, "", 0,
         [&] {
             // The 2 dates from showing the notice and the 6 from this click. The action's text is
             // handed to the page as a script.
             EXPECT_EQ(std::vector<int>({2, 6}), Codes());
             EXPECT_EQ(std::vector<std::string>{"grant(7)"}, page.ScriptsAsked());
         }},
        {"http://receiverewardok/done", false, "", 0,
         [&] {
             // Without an action there is no further script, and a repeated reward link does not
             // report 6 again.
             EXPECT_EQ(std::vector<int>({2, 6}), Codes());
             EXPECT_EQ(1u, page.ScriptsAsked().size());
         }},
        {"about:blank", true, "", 0, nullptr},
        {"HTTP://SDK.PUBLISHER.TEST/CORVAPOP/PAGES/A.HTML", true, "", 0, nullptr},
        {"http://other.test/p?next=http://[run]GAME9", true, "Override Url : LINK", 1,
         [this] {
             const std::vector<std::string> codes = m_publisher.Popups().GameInfoRequests();
             EXPECT_EQ(codes.end(), std::find(codes.begin(), codes.end(), "GAME9"));
         }},
    };
    ASSERT_TRUE(Logs(kPopupClick).empty()); // the notice's own page loaded without one
    size_t clicks = 0;
    for (const Row& row : rows) {
        // Debug messages pile up over the rows, so only those added after this point belong to the
        // current click.
        const size_t messagesBefore = DebugMessages().size();
        EXPECT_EQ(row.allowed, m_web.ClickLink(page, row.url)) << row.url;
        Turns();
        std::vector<std::string> overrides;
        const std::vector<std::string> messages = DebugMessages();
        for (size_t i = messagesBefore; i < messages.size(); ++i)
            if (messages[i].rfind("Override Url", 0) == 0)
                overrides.push_back(messages[i]);
        // Only the first line is compared, because a load started in the main web view passes the
        // filter too and may add lines of its own.
        if (row.debug.empty())
            EXPECT_TRUE(overrides.empty()) << row.url << ": " << (overrides.empty() ? "" : overrides[0]);
        else
            EXPECT_TRUE(!overrides.empty() && overrides[0] == row.debug) << row.url;
        if (row.effect)
            row.effect();
        // Logs returns the records since the test began, so the expectation is a running total: 3
        // after the first three rows and 7 at the end, as seven of the rows log one click each.
        clicks += row.clickLogs;
        EXPECT_EQ(clicks, Logs(kPopupClick, clicks).size()) << row.url;
    }
    // The oldest history entry is still the notice's own page, so none of the rows made the view
    // start over with a new web view.
    EXPECT_EQ(pageUrl, view->webViews_()[0]->Navigation().History().Entries().front());
    const std::vector<testsupport::PublisherLogRecord> logged = Logs(kPopupClick, clicks);
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(1, logged[0].details["PopupKey"].asInt());
    EXPECT_EQ(1, logged[0].details["Location"].asInt());
}

TEST_F(CVPopupViewTest, SequenceOfOneNoticeReportsTwoThenZeroAndLeaves)
{
    std::shared_ptr<::CVPopupView> view = ShowOneLoaded();
    EXPECT_EQ(std::vector<int>{2}, Codes());
    // The notice shows in a web view of its own, so the main one must stay hidden, and the
    // finished load has to stop the indicator.
    const port::ui::WebView& page = *view->webViews_()[0];
    EXPECT_FALSE(page.IsHidden());
    EXPECT_TRUE(view->webView_()->IsHidden());
    EXPECT_FALSE(view->btnClose_()->IsHidden());
    EXPECT_FALSE(view->btnTodayFlag_()->IsHidden());
    EXPECT_FALSE(view->indicator_()->IsAnimating());

    ASSERT_TRUE(Press(*view->btnClose_()));
    EXPECT_EQ((std::vector<int>{2, 0}), Codes());
    // Closing the last notice also takes the view off its superview; the caller does not have to
    // remove it.
    EXPECT_EQ(nullptr, view->Superview());
    const std::vector<testsupport::PublisherLogRecord> closes = Logs(kPopupClose, 1);
    ASSERT_EQ(1u, closes.size());
    EXPECT_EQ(1, closes[0].details["PopupKey"].asInt());
    EXPECT_EQ(1, closes[0].details["Location"].asInt());
}

TEST_F(CVPopupViewTest, SequenceKeepsATickedNoticeForTheDayAndDropsOlderMarks)
{
    struct Case {
        int ticks;
        std::vector<std::pair<std::string, std::string>> marksAfter;
    };
    const std::string page = FakePublisher::PageUrl("a.html");
    const std::string other = FakePublisher::PageUrl("other.html");
    // Each press toggles the box. One tick appends today's mark for a.html after the one already
    // there, two ticks cancel out. Yesterday's mark is gone in both cases, so the clean-up does
    // not depend on the box.
    const Case cases[] = {{1, {{kToday, other}, {kToday, page}}}, {2, {{kToday, other}}}};
    for (const Case& c : cases) {
        // Rewritten for each case, since the mark for a.html left by the first would otherwise
        // still be in the list for the second.
        WriteHiddenList({{kYesterday, FakePublisher::PageUrl("old.html")}, {kToday, other}});
        std::shared_ptr<::CVPopupView> view = ShowOneLoaded();
        for (int i = 0; i < c.ticks; ++i)
            ASSERT_TRUE(Press(*view->btnTodayFlag_()));
        EXPECT_EQ(c.ticks % 2 == 1, view->isEnableFlag_());
        ASSERT_TRUE(Press(*view->btnClose_()));
        EXPECT_EQ(c.marksAfter, HiddenMarks()) << c.ticks << " ticks";
        EXPECT_FALSE(view->isEnableFlag_()); // cleared once written
    }
}

TEST_F(CVPopupViewTest, SequenceOfAnEmptyListReportsFour)
{
    std::shared_ptr<::CVPopupView> view = ShowPopups({});
    EXPECT_EQ(std::vector<int>{4}, Codes());
    EXPECT_TRUE(view->Subviews().empty());
    EXPECT_TRUE(m_web.WebViews().empty());
    // Called directly because an empty list builds no subviews, so there is no button to press. It
    // reports 4 again and not 0, as no notice was ever shown.
    view->closeButtonClick();
    EXPECT_EQ((std::vector<int>{4, 4}), Codes());
}

TEST_F(CVPopupViewTest, SequenceShowsTheErrorPanelAndCloseButtonWhenAPageFails)
{
    // The length covers two bytes that are not valid UTF-8 and the nine characters after them. A
    // page that is not text stays out of the cache, so the view has to load it from its address.
    m_publisher.Popups().SetPage("f.html", std::string("\xff\xfe not text", 11)); // not cached: no UTF-8
    // An item with "0" gets no web view of its own, so its page is loaded in the main one, and
    // that is the load failed below.
    std::shared_ptr<::CVPopupView> view = ShowPopups({Item(3, "0", "f.html")});
    port::ui::WebView& main = *view->webView_();
    EXPECT_TRUE(view->btnClose_()->IsHidden());
    EXPECT_TRUE(view->errorView()->IsHidden());
    ASSERT_TRUE(m_web.FailPending(main, -1004));
    Turns();
    EXPECT_FALSE(view->errorView()->IsHidden());
    // The button was hidden while the load was pending. The failure has to bring it back, or the
    // player could not leave the error panel.
    EXPECT_FALSE(view->btnClose_()->IsHidden());
    EXPECT_FALSE(view->imgTitleBar_()->IsHidden());

    m_publisher.Popups().SetPage("g.html", "<p>g</p>");
    EXPECT_TRUE(m_web.ClickLink(main, FakePublisher::PageUrl("g.html")));
    // Checked before pumping: the panel goes away when the new load starts, not when it ends.
    EXPECT_TRUE(view->errorView()->IsHidden());
    EXPECT_TRUE(PumpUntilLoaded(main));
    EXPECT_FALSE(main.IsHidden());
    EXPECT_TRUE(::CVCPDataManager::getFileData("f.html") == std::nullopt); // a page that is not text is not cached

    ASSERT_TRUE(Press(*view->btnClose_()));
    // Over the failure, the recovery and the close, just one 2 and one 0 are reported.
    EXPECT_EQ((std::vector<int>{2, 0}), Codes());
}

TEST_F(CVPopupViewTest, SequenceMovesThroughPreloadedAndCachedNotices)
{
    m_publisher.Popups().SetPage("a.html", "<p>a</p>");
    m_publisher.Popups().SetPage("c.html", "<p>c</p>");
    ::CVCPDataManager::createDB();
    ::CVCPDataManager::insertHtmlToDB_fileData_imageName("b.html", "<p>no images</p>", "");
    // The first two items carry "1" and get a web view each. The third carries "0" and is already
    // in the cache, so its slot stays null, which keeps the positions in webViews_ equal to those
    // of the notices.
    std::shared_ptr<::CVPopupView> view =
        ShowPopups({Item(1, "1", "a.html"), Item(2, "1", "c.html", "N"), Item(3, "0", "b.html")});
    ASSERT_EQ(3u, view->webViews_().size());
    EXPECT_EQ(nullptr, view->webViews_()[2]);
    ASSERT_TRUE(PumpUntilLoaded(*view->webViews_()[0]));
    ASSERT_TRUE(PumpUntilLoaded(*view->webViews_()[1]));
    // The notice on screen is revealed; the next one, loaded too, waits hidden.
    EXPECT_FALSE(view->webViews_()[0]->IsHidden());
    EXPECT_TRUE(view->webViews_()[1]->IsHidden());

    ASSERT_TRUE(Press(*view->btnClose_()));
    // The count is the index of the notice on screen, so it goes 0, 1, 2 as notices are closed.
    EXPECT_EQ(1u, view->nowCount_());
    EXPECT_TRUE(view->webViews_()[0]->IsHidden()); // a closed notice leaves the screen
    EXPECT_FALSE(view->webViews_()[1]->IsHidden());
    EXPECT_TRUE(view->btnTodayFlag_()->IsHidden()); // "N": no box and no label
    EXPECT_TRUE(view->labelTitle_()->IsHidden());

    ASSERT_TRUE(Press(*view->btnClose_()));
    EXPECT_EQ(2u, view->nowCount_());
    EXPECT_TRUE(view->webViews_()[1]->IsHidden());
    // A cached page without images: an empty white panel with the bar and the close button.
    EXPECT_FALSE(view->scrollView_()->IsHidden());
    EXPECT_TRUE(view->scrollView_()->Subviews().empty());
    EXPECT_EQ(port::ui::Color::White(), view->scrollView_()->BackgroundColor());
    EXPECT_FALSE(view->imgTitleBar_()->IsHidden());
    EXPECT_FALSE(view->btnClose_()->IsHidden());
    EXPECT_EQ(std::vector<int>{2}, Codes()); // 2 only for the first

    ASSERT_TRUE(Press(*view->btnClose_()));
    EXPECT_EQ((std::vector<int>{2, 0}), Codes());
    // Each closed notice leaves its own log record, though the handler hears only of the first
    // showing and the last close.
    EXPECT_EQ(3u, Logs(kPopupClose, 3).size());
}

TEST_F(CVPopupViewTest, PreloadingTheNextNoticesPageIsNoClick)
{
    m_publisher.Popups().SetPage("a.html", "<p>a</p>");
    m_publisher.Popups().SetPage("c.html", "<p>c</p>");
    std::shared_ptr<::CVPopupView> view = ShowPopups({Item(1, "1", "a.html"), Item(2, "1", "c.html")});
    ASSERT_EQ(2u, view->webViews_().size());
    ASSERT_TRUE(PumpUntilLoaded(*view->webViews_()[0]));
    // Both loads must be over before the logs are read, since a wrongly logged click would come
    // from the second page passing the navigation filter.
    ASSERT_TRUE(PumpUntilLoaded(*view->webViews_()[1]));
    EXPECT_TRUE(Logs(kPopupClick).empty());
}

TEST_F(CVPopupViewTest, SequenceShowsTheCloseButtonASecondAfterALoadStartsOverAVisibleBar)
{
    ::CVCPDataManager::createDB();
    ::CVCPDataManager::insertHtmlToDB_fileData_imageName("b.html", "<p>no images</p>", "");
    std::shared_ptr<::CVPopupView> view = ShowPopups({Item(2, "0", "b.html")});
    ASSERT_FALSE(view->imgTitleBar_()->IsHidden());
    // The cached notice has already shown the button, so it is hidden by hand to let the timer's
    // effect be seen. The visible title bar asserted above is the condition under which the timer
    // applies.
    view->btnClose_()->SetHidden(true);
    // A page that waits until the fake stops, so that no finished load shows the button first.
    testsupport::FakeReplyOptions held;
    // Ten minutes, far beyond the time this test advances.
    held.headerDelayMs = 600000;
    m_publisher.QueueReply("GET", std::string(FakePopupService::kPagePath) + "c.html", "<p>c</p>", held);
    ASSERT_TRUE(m_web.ClickLink(*view->webView_(), FakePublisher::PageUrl("c.html")));
    // 0.9 seconds is just short of the delay, and another 0.2 makes 1.1, just past it.
    m_screen.Advance(0.9);
    EXPECT_TRUE(view->btnClose_()->IsHidden());
    m_screen.Advance(0.2);
    EXPECT_FALSE(view->btnClose_()->IsHidden());
}

// Records what reaches the notice bridge.
TEST_F(CVPopupViewTest, ParentOfTheGameHearsShownAndClosedAndNotTheReward)
{
    auto game = std::make_shared<VantrelViewController>(VtRect::Make(0, 0, 480, 320));
    m_root = game;
    port::ui::Window::SetRootViewController(m_root);
    // Has to exist before the view is shown, or the first event would be missed.
    PopupBridgeListener bridge;
    // With no handler to call, the view reports through its parent, which must be the game's
    // controller for the bridge to hear it.
    m_withHandler = false;

    std::shared_ptr<::CVPopupView> view = ShowOneLoaded();
    EXPECT_EQ(std::vector<int>{3}, bridge.events);
    // The click is refused as usual, but the reward, which a handler hears as 6, adds nothing on
    // the bridge.
    EXPECT_FALSE(m_web.ClickLink(*view->webViews_()[0], "http://receiveRewardOk/?action=grant()"));
    EXPECT_EQ(std::vector<int>{3}, bridge.events);
    ASSERT_TRUE(Press(*view->btnClose_()));
    // The bridge uses other numbers than a handler: shown is 3 instead of 2, and closed is 1
    // instead of 0.
    EXPECT_EQ((std::vector<int>{3, 1}), bridge.events);
    EXPECT_TRUE(Codes().empty());

    // The module's failures reach it through bare overlays: 4 becomes 5, 5 becomes 4.
    ::CVPopupView::initWithParent(game)->sendFailCallback();
    ::CVModalView::initWithParent(game)->sendFailCallback();
    ::CVModalView::initWithParent(game)->sendCloseCallback();
    // The last three come from the bare overlays in the order of the calls: 5 for the popup's
    // failure, 4 for the modal's failure and 0 for the modal's close.
    EXPECT_EQ((std::vector<int>{3, 1, 5, 4, 0}), bridge.events);
}

} // namespace
