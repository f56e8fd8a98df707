/*
 * Sets up a 480 x 320 screen with a root view controller, puts popup or board overlays on it, and
 * then presses, waits and reads back what they left behind. The Show methods build a view from the
 * test keys and addresses, add it to the root view and start it. Waiting goes through Pump;
 * cookies, hidden marks and log lines are read afterwards. Pages and the handler choice must be
 * set before the Show call that uses them.
 */
#include "tests/sdk/notices/OverlayTest.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/Paths.h"
#include "port/core/Screen.h"
#include "port/core/Settings.h"
#include "port/net/CookieStore.h"
#include "port/plist/PropertyList.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/ScrollView.h"
#include "port/ui/views/View.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"
#include "port/ui/web/WebNavigator.h"
#include "port/ui/web/WebView.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/notices/CVCPDataManager.h"
#include "sdk/notices/CVModalView.h"
#include "sdk/notices/CVPopupView.h"
#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/render/PngFixture.h"
#include "tests/support/sdk/SamplePopupResources.h"

#include <algorithm>

namespace noticetest {

void OverlayTest::SetUp()
{
    PopupDataTest::SetUp();
    port::Screen::Set(480, 320, 1);
    port::Settings::Set("sdk_web_domain", "publisher.test");
    CVConfiguration::sharedConfiguration()->setUseLog(true);
    std::string error;
    ASSERT_TRUE(testsupport::SamplePopupResources::Write(port::Paths::Bundle(), &error)) << error;
    m_root = std::make_shared<port::ui::ViewController>();
    port::ui::Window::SetRootViewController(m_root);
}

void OverlayTest::TearDown()
{
    // The overlays go first, while the members their handler writes to are still there, and the
    // base fixture is taken down last.
    TakeOverlaysOff();
    CVConfiguration::sharedConfiguration()->setUseLog(false);
    PopupDataTest::TearDown();
}

CVCorvaPopData OverlayTest::Item(int seq, const std::string& type, const std::string& page,
                                 const std::string& todayFlag)
{
    CVCorvaPopData item;
    item.seq = seq;
    item.webViewLoc = 1;
    item.priority = seq;
    item.webViewTypeCd = type;
    item.fileUrl = testsupport::FakePublisher::PageUrl(page);
    item.todayFlag = todayFlag;
    return item;
}

Json::Value OverlayTest::UrlValues()
{
    Json::Value values(Json::objectValue);
    values["game_info_url"] = testsupport::FakePublisher::HttpUrl("/gameinfo");
    values["game_log_url"] = testsupport::FakePublisher::GameLogUrl();
    values["notice_url"] = testsupport::FakePublisher::HttpUrl("/notice");
    return values;
}

std::shared_ptr<::CVPopupView> OverlayTest::ShowPopups(const std::vector<CVCorvaPopData>& items, bool isPopup,
                                                       bool isBlackStyle)
{
    std::shared_ptr<::CVCPDataManager> manager = ::CVCPDataManager::init();
    manager->setWebViews_(items);
    std::shared_ptr<::CVPopupView> view = ::CVPopupView::
        initWithInfo_urlValues_cryptoKey_cryptoInitVector_gameCode_isPopup_isBlackStyle_clientId_channel_parent_popupHandler(
            manager, UrlValues(), std::string(testsupport::publisher_vectors::kKeyHex),
            std::string(testsupport::publisher_vectors::kIvHex), std::string(kGameCode), isPopup, isBlackStyle,
            std::string(kUserKey), 0, m_root, Handler());
    // The view takes the root view's size here and is in the tree before showPopupView starts it.
    const port::ui::Rect host = m_root->RootView()->Frame();
    view->SetFrame(port::ui::Rect::Make(0, 0, host.width, host.height));
    m_root->RootView()->AddSubview(view);
    view->showPopupView();
    return view;
}

std::shared_ptr<::CVModalView> OverlayTest::ShowBoard()
{
    std::shared_ptr<::CVModalView> view = ::CVModalView::
        initWithGameCode_titleText_urlValues_cryptoKey_cryptoInitVector_clientId_channel_parent_popupHandler(
            std::string(kGameCode), std::nullopt, UrlValues(), std::string(testsupport::publisher_vectors::kKeyHex),
            std::string(testsupport::publisher_vectors::kIvHex), std::string(kUserKey), 0, m_root, Handler());
    m_root->RootView()->AddSubview(view);
    view->showModalView();
    return view;
}

std::function<void(int)> OverlayTest::Handler()
{
    // Read when an overlay is built, so changing m_withHandler later has no effect on one already
    // shown. The function returned below holds a bare this and must not be called after the
    // fixture is gone.
    if (!m_withHandler)
        return nullptr;
    return [this](int code) { m_codes.push_back(code); };
}

std::shared_ptr<::CVPopupView> OverlayTest::ShowOneLoaded(const std::string& todayFlag)
{
    m_publisher.Popups().SetPage("a.html", "<html><body><p>event</p></body></html>");
    std::shared_ptr<::CVPopupView> view = ShowPopups({Item(1, "1", "a.html", todayFlag)});
    EXPECT_TRUE(PumpUntilLoaded(*view->webViews_()[0]));
    return view;
}

std::map<std::string, std::string> OverlayTest::StoredCookies()
{
    // Each cookie is also checked for domain, path and the absence of an expiry date. Of two
    // cookies with the same name the map keeps the later one.
    std::map<std::string, std::string> cookies;
    for (const port::Cookie& cookie : port::CookieStore::All()) {
        EXPECT_EQ(".publisher.test", cookie.domain) << cookie.name;
        EXPECT_EQ("/", cookie.path) << cookie.name;
        EXPECT_FALSE(cookie.expires.has_value()) << cookie.name;
        cookies[cookie.name] = cookie.value;
    }
    return cookies;
}

std::vector<std::pair<std::string, std::string>> OverlayTest::HiddenMarks()
{
    // Stays empty when the file can't be read or holds no array, so a test can't tell these from
    // an empty list.
    std::vector<std::pair<std::string, std::string>> marks;
    std::optional<Json::Value> list = port::PropertyList::ReadFile(CachesFolder() + "/corvapopinfo.plist");
    if (list && list->isArray())
        for (const Json::Value& mark : *list)
            marks.emplace_back(mark["date"].asString(), mark["url"].asString());
    return marks;
}

void OverlayTest::TakeOverlaysOff()
{
    // A copy of the list, so that the loop does not depend on the root view's own list while views
    // are being removed.
    const std::vector<std::shared_ptr<port::ui::View>> overlays = m_root->RootView()->Subviews();
    for (const std::shared_ptr<port::ui::View>& overlay : overlays)
        overlay->RemoveFromSuperview();
}

void OverlayTest::NewRoot(int orientation)
{
    // Must come before m_root is replaced, or the overlays on the old root would stay there. The
    // orientation is set before the new controller is made.
    TakeOverlaysOff();
    port::ui::Application::SetStatusBarOrientation(orientation);
    m_root = std::make_shared<port::ui::ViewController>();
    port::ui::Window::SetRootViewController(m_root);
}

std::string OverlayTest::PngOfSize(int width, int height)
{
    // Four bytes for a pixel, each 200, alpha included; 40 x 30 gives 4800 bytes. The cast keeps
    // the product from overflowing int.
    const std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 200);
    return testsupport::PngFixture::Encode(width, height, testsupport::PngFixture::kRgba, pixels);
}

CVCorvaPopData OverlayTest::CacheImagePage()
{
    const std::pair<const char*, std::pair<int, int>> images[] = {
        {"one.png", {40, 30}}, {"two.png", {80, 20}}, {"three.png", {10, 10}}, {"four.png", {20, 40}}};
    std::vector<std::string> sources;
    std::string names;
    for (const auto& image : images) {
        PlantImage(image.first, PngOfSize(image.second.first, image.second.second));
        sources.push_back(::CVCPDataManager::localImageAddress(image.first));
        // Ends up as one.png/two.png/three.png/four.png/, with a slash after the last name too.
        names += std::string(image.first) + "/";
    }
    // One link fewer than there are images; the second is written in capitals and the third has a
    // marker in front of a page address.
    const std::vector<std::string> links = {"#", "HTTP://SDK.PUBLISHER.TEST/CORVAPOP/PAGES/B.HTML",
                                            "http://[selfLink]" + testsupport::FakePublisher::PageUrl("s.html")};
    ::CVCPDataManager::createDB();
    ::CVCPDataManager::insertHtmlToDB_fileData_imageName(
        "b.html", testsupport::FakePopupService::PageDocument(sources, links), names);
    return Item(5, "0", "b.html");
}

std::shared_ptr<::CVPopupView> OverlayTest::ShowRunLink(const std::vector<CVCorvaPopData>& items)
{
    m_publisher.Popups().SetPage("a.html", "<p>a</p>");
    m_publisher.Popups().SetPage("c.html", "<p>c</p>");
    std::shared_ptr<::CVPopupView> view = ShowPopups(items);
    EXPECT_TRUE(PumpUntilLoaded(*view->webViews_()[0]));
    return view;
}

bool OverlayTest::AwaitAlert()
{
    return Pump([this] { return !m_screen.Alerts().empty(); });
}

bool OverlayTest::PressImageButton(const ::CVPopupView& view, const port::ui::View& button)
{
    const port::ui::Rect frame = button.Frame();
    // Scrolls the middle of the button to the middle of the scroll view: a button at y 300, 40
    // high, in a view 200 high gives 320 - 100 = 220. Near the top the offset turns negative.
    // Press uses the place in the window, so this comes first.
    view.scrollView_()->SetContentOffset({0, frame.y + frame.height / 2 - view.scrollView_()->Frame().height / 2});
    return Press(button);
}

bool OverlayTest::Press(const port::ui::View& view)
{
    const port::ui::Rect frame = view.FrameInWindow();
    return port::DialogLayer::PointerPress(frame.x + frame.width / 2, frame.y + frame.height / 2);
}

bool OverlayTest::Pump(const std::function<bool()>& done)
{
    return testsupport::WebScript::Pump(done);
}

bool OverlayTest::PumpUntilLoaded(port::ui::WebView& webView)
{
    // Asks for a page as well, or a view that has not begun to load could pass for loaded.
    return Pump([&webView] { return webView.Navigation().Page() && !webView.IsLoading(); });
}

void OverlayTest::Turns(int count)
{
    // Work that EndTurn puts on the queue runs in the next round, so seeing its effect takes a
    // higher count.
    for (int i = 0; i < count; ++i) {
        port::MainThreadQueue::RunPending();
        port::ui::Window::EndTurn();
    }
}

std::vector<testsupport::PublisherLogRecord> OverlayTest::Logs(int detailId, size_t expected) const
{
    return testsupport::PublisherLogRecords::WithDetail(m_publisher, detailId, expected);
}

std::vector<std::string> OverlayTest::DebugMessages() const
{
    std::vector<std::string> messages;
    for (const std::string& line : m_log.Lines()) {
        // Keeps what follows the first closing mark: "[Main(12)] ready" gives "ready". Lines
        // without a leading bracket or without that mark are left out.
        const size_t end = line.find(")] ");
        if (!line.empty() && line[0] == '[' && end != std::string::npos)
            messages.push_back(line.substr(end + 3));
    }
    return messages;
}

size_t OverlayTest::CountDebug(const std::string& message) const
{
    // Counts messages equal to the whole text, not those that merely contain it.
    const std::vector<std::string> messages = DebugMessages();
    return static_cast<size_t>(std::count(messages.begin(), messages.end(), message));
}

} // namespace noticetest
