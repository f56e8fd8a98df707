#include "engine/platform/widgets/VtWebView.h"

#include "engine/ios/AppStoreInApp.h"
#include "engine/platform/widgets/VtActivityIndicator.h"
#include "engine/platform/widgets/VtAlertView.h"
#include "engine/platform/widgets/VtWebViewData.h"
#include "engine/scene/VantrelSceneManager.h"
#include "port/app/MainThreadQueue.h"
#include "tests/support/app/LaunchedApp.h"
#include "tests/support/app/UiScript.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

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

class PlatformDialog : public testing::Test {
protected:
    PlatformDialog()
    {
        m_view.Listener_Set(&m_listener);
        m_view.URL_Set("https://example.org/notice");
        m_view.Rect_Set(10, 20, 300, 200);
    }

    static void Pump() { port::MainThreadQueue::RunPending(); }

    testsupport::UiScript m_ui;
    RecordingListener m_listener;
    VtWebView m_view;
};

TEST_F(PlatformDialog, ActivatingTwiceLoadsOnceAndDeactivatingAnInactiveViewDoesNothing)
{
    m_view.Active_Set(false);
    EXPECT_TRUE(m_ui.ShownWebViews().empty());
    m_view.Active_Set(true);
    m_view.Active_Set(true);
    ASSERT_EQ(1u, m_ui.ShownWebViews().size());
    EXPECT_EQ(1, m_ui.ShownWebViews()[0].loads);
    EXPECT_EQ("https://example.org/notice", m_ui.ShownWebViews()[0].url);
    m_view.Active_Set(false);
    m_view.Active_Set(false);
    EXPECT_TRUE(m_ui.ShownWebViews().empty());
    EXPECT_FALSE(m_view.IsActive());
}

TEST_F(PlatformDialog, FinishedBodyLosesItsTagsByCharacters)
{
    struct Case {
        std::string outerHtml;
        std::string body;
        int32_t length;
    };
    const Case cases[] = {
        {"<body>abc</body>", "abc", 3},
        {"<body></body>", "", 0},
        {"123456789012", "", 0}, // shorter than both tags
        {"", "", 0},
        {"<body>\xEC\x95\x88\xF0\x9F\x98\x80</body>", "\xEC\x95\x88\xF0\x9F\x98\x80", 3}, // 2 UTF-16 units for the emoji
        {"<b\xC3\xA9" "dy>x</b\xC3\xA9" "dy>", "x", 1},
    };
    m_view.Active_Set(true);
    for (const Case& c : cases) {
        ASSERT_TRUE(m_ui.FinishLoad("https://example.org/page", c.outerHtml));
        EXPECT_TRUE(m_listener.deliveries.empty()); // never inside the report
        Pump();
        ASSERT_EQ(1u, m_listener.deliveries.size()) << c.outerHtml;
        const Delivery& d = m_listener.deliveries[0];
        EXPECT_EQ(VtWebViewEvent_DidFinishLoad, d.event);
        EXPECT_EQ("https://example.org/page", d.url);
        EXPECT_EQ(c.body, d.body) << c.outerHtml;
        EXPECT_EQ(c.length, d.bodyLength) << c.outerHtml;
        m_listener.deliveries.clear();
    }
}

TEST_F(PlatformDialog, FailureAndCloseButtonReachTheListener)
{
    m_view.Button_Set(5, 5, 40, 40, "close.png", "close_down.png");
    m_view.Active_Set(true);
    ASSERT_EQ(1u, m_ui.ShownWebViews().size());
    EXPECT_EQ("close.png", m_ui.ShownWebViews()[0].normalButtonImage);
    EXPECT_EQ(40, m_ui.ShownWebViews()[0].buttonFrame.width);

    ASSERT_TRUE(m_ui.FailLoad());
    ASSERT_TRUE(m_ui.PressCloseButton());
    Pump();
    ASSERT_EQ(2u, m_listener.deliveries.size());
    EXPECT_EQ(VtWebViewEvent_DidFailLoad, m_listener.deliveries[0].event);
    EXPECT_EQ("https://example.org/notice", m_listener.deliveries[0].url);
    EXPECT_EQ(VtWebViewEvent_ButtonAction, m_listener.deliveries[1].event);
    EXPECT_EQ(&m_view, m_listener.deliveries[1].data);
}

TEST_F(PlatformDialog, NothingIsDeliveredToAViewHiddenOrDeletedBeforeItsEventRuns)
{
    m_view.Active_Set(true);
    ASSERT_TRUE(m_ui.FinishLoad("https://example.org/a", "<body>a</body>"));
    m_view.Active_Set(false);
    EXPECT_FALSE(m_ui.FinishLoad("https://example.org/b", "<body>b</body>"));
    Pump();
    EXPECT_TRUE(m_listener.deliveries.empty());

    RecordingListener other;
    VtWebView* deleted = new VtWebView();
    deleted->Listener_Set(&other);
    deleted->Active_Set(true);
    ASSERT_TRUE(m_ui.PressCloseButton());
    delete deleted;
    Pump();
    EXPECT_TRUE(other.deliveries.empty());
}

TEST_F(PlatformDialog, NullUrlIsAnEmptyUrl)
{
    m_view.URL_Set(nullptr);
    m_view.Active_Set(true);
    ASSERT_EQ(1u, m_ui.ShownWebViews().size());
    EXPECT_EQ("", m_ui.ShownWebViews()[0].url);
}

TEST_F(PlatformDialog, OpenUrlHandsOffOnlyHttpAndHttps)
{
    const char* allowed[] = {"https://example.org/x", "HTTP://example.org", "http://a.b/c?d=e&f=g"};
    const char* refused[] = {"file:///etc/passwd", "javascript:x", "https://example.org/a b", "https:///x",
                             "https://example.org/\n", "ftp://example.org", "", "example.org"};
    for (const char* url : allowed)
        m_view.OpenURL(url);
    for (const char* url : refused)
        m_view.OpenURL(url);
    m_view.OpenURL(nullptr);
    const std::vector<port::UrlHandOff> handOffs = m_ui.HandOffs();
    ASSERT_EQ(3u, handOffs.size());
    for (size_t i = 0; i < handOffs.size(); ++i) {
        EXPECT_EQ(allowed[i], handOffs[i].url);
        EXPECT_EQ((std::vector<std::string>{"xdg-open", allowed[i]}), handOffs[i].argv);
    }
}

TEST_F(PlatformDialog, EventsReachTheListenerUnderTheFrameMutex)
{
    testsupport::LaunchedApp launched;

    struct Probe : VtWebViewListener {
        void OnEvent(VtWebViewEvent, int, void*) override
        {
            // Another thread asking for the frame mutex gets it only after this event returns.
            other = std::thread([this] { VantrelSceneManager::GetInstance()->RunLocked([this] { otherRan = true; }); });
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ranWhileHeld = otherRan;
            delivered = true;
        }
        std::thread other;
        std::atomic<bool> otherRan{false};
        bool ranWhileHeld = true;
        bool delivered = false;
    } probe;

    m_view.Listener_Set(&probe);
    m_view.Active_Set(true);
    ASSERT_TRUE(m_ui.PressCloseButton());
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
    EXPECT_NEAR(400 * 1136 / 800.0, frame.x, 1e-6);
    EXPECT_NEAR(225 * 640 / 450.0, frame.y, 1e-6);
    EXPECT_NEAR(135 * 1136 / 800.0, frame.width, 1e-6);
    EXPECT_NEAR(135 * 640 / 450.0, frame.height, 1e-6);
}

TEST_F(PlatformDialog, WebViewFrameIsScaledAndRoundedToViewPoints)
{
    testsupport::LaunchedApp launched(1136, 640);
    m_view.Rect_Set(10.2, 20, 300, 200.3);
    m_view.Active_Set(true);
    const port::OverlayRect frame = m_ui.ShownWebViews()[0].frame;
    EXPECT_EQ(14, frame.x);  // 10.2 * 1.42 = 14.48
    EXPECT_EQ(28, frame.y);  // 20 * 1.4222 = 28.44
    EXPECT_EQ(426, frame.width);
    EXPECT_EQ(285, frame.height); // 200.3 * 1.4222 = 284.87
}

int g_answer = -1;

TEST_F(PlatformDialog, AlertAnswerReachesTheCallbackAndEmptiesTheRecord)
{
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

    EXPECT_FALSE(m_ui.AnswerAlert(3));
    ASSERT_TRUE(m_ui.AnswerAlert(2));
    EXPECT_EQ(-1, g_answer);
    Pump();
    EXPECT_EQ(2, g_answer);
    EXPECT_TRUE(m_ui.Alerts().empty());
    EXPECT_FALSE(alert->IsActive());
    EXPECT_TRUE(alert->Buttons_Get().empty());
}

TEST_F(PlatformDialog, AlertTakesAtMostTenButtonsAndNoTitleWhenNoneIsGiven)
{
    VtAlertView* alert = VtAlertView::GetInstance();
    alert->Title_Set(nullptr);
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
    store.presentAppStoreForID("123456", "https://store.example.org/app/123456");
    ASSERT_EQ(1u, m_ui.StoreSheets().size());
    EXPECT_EQ("123456", m_ui.StoreSheets()[0].itemId);
    ASSERT_EQ(1u, m_ui.HandOffs().size());
    EXPECT_EQ("https://store.example.org/app/123456", m_ui.HandOffs()[0].url);
}

} // namespace
