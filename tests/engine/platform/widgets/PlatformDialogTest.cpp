#include "engine/ios/AppStoreInApp.h"
#include "engine/platform/widgets/VtActivityIndicator.h"
#include "engine/platform/widgets/VtAlertView.h"
#include "engine/platform/widgets/VtWebView.h"
#include "engine/platform/widgets/VtWebViewData.h"
#include "engine/scene/VantrelSceneManager.h"
#include "port/app/MainThreadQueue.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/Image.h"
#include "port/ui/web/WebView.h"
#include "tests/support/app/LaunchedApp.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/standins/UiScript.h"
#include "tests/support/app/standins/WebScript.h"
#include "tests/support/net/WebPages.h"
#include "tests/support/net/publisher/FakePublisher.h"
#include "tests/support/render/PngFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// A copy of one event, with the strings copied out so that later checks don't depend on the record
// outliving the callback.
struct Delivery {
    int event;
    std::string url;
    int32_t bodyLength;
    std::string body;
    void* data;
};

class RecordingListener : public VtWebViewListener {
  public:
    void OnEvent(VtWebViewEvent event, int, void* data) override
    {
        Delivery delivery{event, "", 0, "", data};
        // A button press passes the view itself as data, not a page record, so the cast below
        // would be wrong for it. The pointer is kept to compare its address.
        if (event != VtWebViewEvent_ButtonAction) {
            const VtWebViewData* record = static_cast<const VtWebViewData*>(data);
            delivery.url = record->URL;
            delivery.bodyLength = record->bodyLength;
            delivery.body = record->body;
        }
        deliveries.push_back(delivery);
    }

    std::vector<Delivery> deliveries;
};

// A square picture for the close button's images.
std::string ButtonPicture()
{
    const uint8_t grey[4] = {128, 128, 128, 255};
    return testsupport::PngFixture::Encode(40, 40, testsupport::PngFixture::kRgba,
                                           testsupport::PngFixture::MarkedRgba(40, 40, grey, 0, 0, grey));
}

class PlatformDialog : public testing::Test {
  protected:
    // Gives every test a view that is ready to activate; tests needing another page or frame
    // overwrite these values.
    PlatformDialog()
    {
        m_view.Listener_Set(&m_listener);
        m_view.URL_Set(kNoticeUrl.c_str());
        m_view.Rect_Set(10, 20, 300, 200);
    }
    // A view left active is closed on the main thread: closed here, no web view outlives the
    // test (an inactive one has nothing left to close).
    ~PlatformDialog() override
    {
        if (!m_view.IsActive())
            return;
        m_view.Active_Set(false);
        Pump();
    }

    // Runs what is queued now, without waiting for a page to arrive. Tests that depend on a load
    // use the waiting form below.
    static void Pump() { port::MainThreadQueue::RunPending(); }
    // Main-loop turns until the listener holds `count` events.
    bool PumpUntilDelivered(size_t count)
    {
        return testsupport::WebScript::Pump([this, count] { return m_listener.deliveries.size() >= count; });
    }

    const std::string kNoticeUrl = testsupport::FakePublisher::HttpUrl("/notice");
    testsupport::TestRoots m_roots;
    testsupport::FakePublisher m_publisher;
    testsupport::UiScript m_ui;
    testsupport::WebScript m_web;
    RecordingListener m_listener;
    VtWebView m_view;
};

TEST_F(PlatformDialog, ActivatingTwiceLoadsOnceAndDeactivatingAnInactiveViewDoesNothing)
{
    testsupport::WebPages::Serve(m_publisher, "/notice", "<body>notice</body>");
    m_view.Active_Set(false);
    Pump();
    EXPECT_TRUE(m_web.WebViews().empty());
    m_view.Active_Set(true);
    // The view is already active, so this must start neither a second web view nor a second
    // request.
    m_view.Active_Set(true);
    ASSERT_TRUE(PumpUntilDelivered(1));
    EXPECT_EQ(1u, m_publisher.RequestsTo("/notice").size());
    ASSERT_EQ(1u, m_web.WebViews().size());
    EXPECT_EQ(kNoticeUrl, m_web.WebViews()[0].currentUrl);
    m_view.Active_Set(false);
    m_view.Active_Set(false);
    Pump();
    EXPECT_TRUE(m_web.WebViews().empty());
    EXPECT_FALSE(m_view.IsActive());
}

TEST_F(PlatformDialog, FinishedBodyLosesItsTagsByCharacters)
{
    // The length counts UTF-16 units while the body is UTF-8. The Korean syllable and the emoji
    // take 3 + 4 = 7 bytes, but 1 + 2 = 3 units.
    struct Case {
        std::string page;
        std::string body;
        int32_t length;
    };
    // The tags are removed by counting 6 characters at the front and 7 at the back, the lengths of
    // the plain tags. With an attribute, 21 characters minus 13 leave 8, and the rest of the
    // opening tag stays in the result.
    const Case cases[] = {
        {"<html><body>abc</body></html>", "abc", 3},
        {"<html><body></body></html>", "", 0}, // 13 characters: both tags, nothing between
        {"<html><p>no body</p></html>", "", 0},
        {"", "", 0},
        {"<body>\xEC\x95\x88\xF0\x9F\x98\x80</body>", "\xEC\x95\x88\xF0\x9F\x98\x80",
         3},                                          // 2 UTF-16 units for the emoji
        {"<body id=\"n\">x</body>", "id=\"n\">x", 8}, // the body as written loses 6 and 7 characters
    };
    int served = 0;
    for (const Case& c : cases) {
        // Each case gets its own path, so the reported address shows which page the event belongs
        // to.
        const std::string path = "/page" + std::to_string(++served);
        testsupport::WebPages::Serve(m_publisher, path, c.page);
        m_view.URL_Set(testsupport::FakePublisher::HttpUrl(path).c_str());
        m_view.Active_Set(true);
        EXPECT_TRUE(m_listener.deliveries.empty()); // never inside the call
        ASSERT_TRUE(PumpUntilDelivered(1)) << c.page;
        const Delivery& d = m_listener.deliveries[0];
        EXPECT_EQ(VtWebViewEvent_DidFinishLoad, d.event);
        EXPECT_EQ(testsupport::FakePublisher::HttpUrl(path), d.url);
        EXPECT_EQ(c.body, d.body) << c.page;
        EXPECT_EQ(c.length, d.bodyLength) << c.page;
        m_view.Active_Set(false);
        Pump();
        // Without this the next wait for one delivery would be satisfied by the event of the case
        // just finished.
        m_listener.deliveries.clear();
    }
}

TEST_F(PlatformDialog, FailureAndCloseButtonReachTheListener)
{
    testsupport::TestRoots::WriteFile(m_roots.Bundle() + "/close.png", ButtonPicture());
    testsupport::TestRoots::WriteFile(m_roots.Bundle() + "/close_down.png", ButtonPicture());
    // A scheme the web view doesn't load makes the failure event certain without serving a page.
    m_view.URL_Set("ftp://example.org/notice");
    m_view.Button_Set(5, 5, 40, 40, "close.png", "close_down.png");
    m_view.Active_Set(true);
    ASSERT_TRUE(PumpUntilDelivered(1));
    port::ui::WebView* shown = m_web.Newest();
    ASSERT_NE(nullptr, shown);
    std::shared_ptr<port::ui::Button> close;
    // The close button is a child of the web view, so it is found by type among the subviews.
    for (const std::shared_ptr<port::ui::View>& child : shown->Subviews())
        if (auto button = std::dynamic_pointer_cast<port::ui::Button>(child))
            close = button;
    ASSERT_NE(nullptr, close);
    EXPECT_EQ(40, close->Frame().width);
    ASSERT_NE(nullptr, close->GetImage(port::ui::Button::State::Normal));
    EXPECT_EQ(40, close->GetImage(port::ui::Button::State::Normal)->Width());

    ASSERT_TRUE(m_web.PressButtonIn(*shown));
    EXPECT_EQ(1u, m_listener.deliveries.size()); // the press is delivered on a later turn
    Pump();
    ASSERT_EQ(2u, m_listener.deliveries.size());
    // The failed load comes first and the press second, so the list also proves the order of
    // delivery.
    EXPECT_EQ(VtWebViewEvent_DidFailLoad, m_listener.deliveries[0].event);
    EXPECT_EQ("ftp://example.org/notice", m_listener.deliveries[0].url);
    EXPECT_EQ(VtWebViewEvent_ButtonAction, m_listener.deliveries[1].event);
    EXPECT_EQ(&m_view, m_listener.deliveries[1].data);
}

TEST_F(PlatformDialog, NothingIsDeliveredToAViewHiddenOrDeletedBeforeItsEventRuns)
{
    testsupport::WebPages::ServeSlow(m_publisher, "/notice", "<body>late</body>", 300);
    m_view.Active_Set(true);
    Pump();
    ASSERT_EQ(1u, m_web.WebViews().size());
    // The address is still pending, which proves that the view is hidden in the middle of the load
    // and not after it.
    EXPECT_EQ(kNoticeUrl, m_web.WebViews()[0].pendingUrl);
    m_view.Active_Set(false);
    // A condition that stays false keeps the loop turning for the whole time, long enough for an
    // unwanted event to show up.
    testsupport::WebScript::Pump([] { return false; }, 0.8); // the page's answer was due meanwhile
    EXPECT_TRUE(m_listener.deliveries.empty());

    RecordingListener other;
    VtWebView* deleted = new VtWebView();
    deleted->Listener_Set(&other);
    deleted->URL_Set("about:blank");
    deleted->Rect_Set(0, 0, 200, 200);
    deleted->Button_Set(0, 0, 40, 40, "close.png", "close_down.png");
    deleted->Active_Set(true);
    ASSERT_TRUE(testsupport::WebScript::Pump([&other] { return !other.deliveries.empty(); }));
    // The load event is cleared, so whatever arrives after this point can come from nothing but
    // the press.
    other.deliveries.clear();
    ASSERT_TRUE(m_web.PressButtonIn(*m_web.Newest()));
    // The press has been queued but not run. Its event must find out that the view is gone and not
    // call the listener.
    delete deleted;
    Pump();
    // The second turn runs work that the first one may have queued.
    Pump();
    EXPECT_TRUE(other.deliveries.empty());
    EXPECT_TRUE(m_web.WebViews().empty());
}

TEST_F(PlatformDialog, NullUrlIsAnEmptyUrl)
{
    // Replaces the address set by the fixture, so the empty URL reported below shows that null
    // overwrote it and was not ignored.
    m_view.URL_Set(nullptr);
    m_view.Active_Set(true);
    ASSERT_TRUE(PumpUntilDelivered(1));
    EXPECT_EQ(VtWebViewEvent_DidFailLoad, m_listener.deliveries[0].event);
    EXPECT_EQ("", m_listener.deliveries[0].url);
    ASSERT_EQ(1u, m_web.WebViews().size());
    EXPECT_EQ("", m_web.WebViews()[0].view->RequestUrl());
}

TEST_F(PlatformDialog, OpenUrlHandsOffOnlyHttpAndHttps)
{
    // The scheme is matched without regard to case, and the address is handed on exactly as given,
    // upper case included.
    const char* allowed[] = {"https://example.org/x", "HTTP://example.org", "http://a.b/c?d=e&f=g"};
    // Besides other schemes, these cover a space, a line break, an empty host, empty text and an
    // address with no scheme.
    const char* refused[] = {"file:///etc/passwd",
                             "javascript:x",
                             "https://example.org/a b",
                             "https:///x",
                             "https://example.org/\n",
                             "ftp://example.org",
                             "",
                             "example.org"};
    for (const char* url : allowed)
        m_view.OpenURL(url);
    for (const char* url : refused)
        m_view.OpenURL(url);
    m_view.OpenURL(nullptr);
    const std::vector<port::UrlHandOff> handOffs = m_ui.HandOffs();
    // Three entries for twelve calls: the eight refused addresses and the null leave no trace.
    ASSERT_EQ(3u, handOffs.size());
    for (size_t i = 0; i < handOffs.size(); ++i) {
        EXPECT_EQ(allowed[i], handOffs[i].url);
        // The address is one separate argument, so the question mark and ampersand in the third
        // one arrive unchanged.
        EXPECT_EQ((std::vector<std::string>{"xdg-open", allowed[i]}), handOffs[i].argv);
    }
}

TEST_F(PlatformDialog, EventsReachTheListenerUnderTheFrameMutex)
{
    testsupport::LaunchedApp launched;

    // Asks for the frame mutex from a second thread while the event is still running, and notes
    // whether that thread got in.
    struct Probe : VtWebViewListener {
        void OnEvent(VtWebViewEvent, int, void*) override
        {
            // A later event must not start another thread: assigning to a std::thread that hasn't
            // been joined ends the program.
            if (delivered)
                return;
            // Another thread asking for the frame mutex gets it only after this event returns.
            other = std::thread([this] { VantrelSceneManager::GetInstance()->RunLocked([this] { otherRan = true; }); });
            // Gives the other thread time to get in if the mutex were free. Joining it here would
            // deadlock, because it waits for the mutex this event holds; the test joins it after
            // the event has returned.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ranWhileHeld = otherRan;
            delivered = true;
        }
        std::thread other;
        // Written by one thread and read by another, hence atomic.
        std::atomic<bool> otherRan{false};
        // Starts as true, so the test can't pass unless the event really measured it.
        bool ranWhileHeld = true;
        bool delivered = false;
    } probe;

    m_view.Listener_Set(&probe);
    m_view.URL_Set("about:blank"); // the launched app has settings of its own: no loopback page
    m_view.Active_Set(true);
    // The limit on turns makes an event that doesn't arrive a failed test and not an endless loop.
    for (int turn = 0; turn < 10 && !probe.delivered; ++turn)
        launched.host.RunPendingMainTasks();
    ASSERT_TRUE(probe.delivered);
    probe.other.join();
    EXPECT_FALSE(probe.ranWhileHeld);
    EXPECT_TRUE(probe.otherRan);
}

TEST_F(PlatformDialog, IndicatorShowsOnlyTypesZeroAndOne)
{
    struct Case {
        int on, type;
        bool active;
    };
    // The cases run in order on the shared indicator, so each switch-off follows a case that had
    // switched it on. Types 2 and -1 must leave it hidden although it is asked to show.
    const Case cases[] = {{1, 2, false}, {1, -1, false}, {1, 1, true}, {0, 1, false}, {1, 0, true}, {0, 0, false}};
    VtActivityIndicator* indicator = VtActivityIndicator::GetInstance();
    for (const Case& c : cases) {
        indicator->Active_Set(c.on, c.type);
        EXPECT_EQ(c.active, m_ui.Indicator().active) << c.on << "/" << c.type;
        if (c.active) {
            EXPECT_EQ(c.type, m_ui.Indicator().type);
        }
    }
}

TEST_F(PlatformDialog, IndicatorFrameIsInViewPoints)
{
    testsupport::LaunchedApp launched(1136, 640); // logical 800 x 450 at scale 1
    VtActivityIndicator::GetInstance()->Rect_Set(400, 225, 135, 135);
    const port::OverlayRect frame = m_ui.Indicator().frame;
    // The axes scale separately: 1136 / 800 = 1.42 across and 640 / 450 = 1.4222 down. The point
    // 400,225 lands on 568,320, the middle of the view.
    EXPECT_NEAR(400 * 1136 / 800.0, frame.x, 1e-6);
    EXPECT_NEAR(225 * 640 / 450.0, frame.y, 1e-6);
    EXPECT_NEAR(135 * 1136 / 800.0, frame.width, 1e-6);
    EXPECT_NEAR(135 * 640 / 450.0, frame.height, 1e-6);
}

TEST_F(PlatformDialog, WebViewFrameIsScaledAndRoundedToViewPoints)
{
    testsupport::LaunchedApp launched(1136, 640);
    m_view.URL_Set("about:blank");
    // The fractions tell rounding from cutting and from rounding up: 284.87 must become 285, while
    // 14.48 must become 14.
    m_view.Rect_Set(10.2, 20, 300, 200.3);
    m_view.Active_Set(true);
    launched.host.RunPendingMainTasks();
    ASSERT_NE(nullptr, m_web.Newest());
    const port::ui::Rect frame = m_web.Newest()->Frame();
    EXPECT_EQ(14, frame.x); // 10.2 * 1.42 = 14.48
    EXPECT_EQ(28, frame.y); // 20 * 1.4222 = 28.44
    EXPECT_EQ(426, frame.width);
    EXPECT_EQ(285, frame.height); // 200.3 * 1.4222 = 284.87
}

// The callback below captures nothing, so the answer is passed through this global. The value -1
// stands for no answer yet.
int g_answer = -1;

TEST_F(PlatformDialog, AlertAnswerReachesTheCallbackAndEmptiesTheRecord)
{
    g_answer = -1;
    VtAlertView* alert = VtAlertView::GetInstance();
    alert->Title_Set("Title");
    alert->Message_Set("Message");
    for (const char* title : {"zero", "one", "two"})
        alert->Button_Add(title);
    alert->Callback_Set([](int index) { g_answer = index; });
    alert->Start();

    ASSERT_EQ(1u, m_ui.Alerts().size());
    const port::AlertOverlay shown = m_ui.Alerts()[0];
    EXPECT_TRUE(shown.hasTitle);
    EXPECT_EQ("Title", shown.title);
    EXPECT_EQ("Message", shown.message);
    EXPECT_EQ((std::vector<std::string>{"zero", "one", "two"}), shown.buttons);

    // Three buttons have the indexes 0 to 2, so 3 is refused and the alert stays open for the real
    // answer.
    EXPECT_FALSE(m_ui.AnswerAlert(3));
    ASSERT_TRUE(m_ui.AnswerAlert(2));
    // Answering just queues the callback; it runs on the next turn of the main loop.
    EXPECT_EQ(-1, g_answer);
    Pump();
    EXPECT_EQ(2, g_answer);
    EXPECT_TRUE(m_ui.Alerts().empty());
    EXPECT_FALSE(alert->IsActive());
    // The instance is shared, so the buttons of this alert must be gone before another one is
    // built.
    EXPECT_TRUE(alert->Buttons_Get().empty());
}

TEST_F(PlatformDialog, AlertTakesAtMostTenButtonsAndNoTitleWhenNoneIsGiven)
{
    VtAlertView* alert = VtAlertView::GetInstance();
    alert->Title_Set(nullptr);
    // Two buttons more than the limit are offered, and the surplus is dropped without stopping the
    // alert from showing.
    for (int i = 0; i < 12; ++i)
        alert->Button_Add("b");
    alert->Start();
    ASSERT_EQ(1u, m_ui.Alerts().size());
    EXPECT_FALSE(m_ui.Alerts()[0].hasTitle);
    EXPECT_EQ(10u, m_ui.Alerts()[0].buttons.size());
}

TEST_F(PlatformDialog, StoreSheetHandsOffItsFallbackUrl)
{
    AppStoreInApp store;
    // One call has two effects: the sheet is recorded with the item id, and the fallback address
    // goes out by the same hand-off as an ordinary link.
    store.presentAppStoreForID("123456", "https://store.example.org/app/123456");
    ASSERT_EQ(1u, m_ui.StoreSheets().size());
    EXPECT_EQ("123456", m_ui.StoreSheets()[0].itemId);
    ASSERT_EQ(1u, m_ui.HandOffs().size());
    EXPECT_EQ("https://store.example.org/app/123456", m_ui.HandOffs()[0].url);
}

} // namespace
