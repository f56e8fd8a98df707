#pragma once
// The web-overlay tests' fixture, over the event-popup data fixture (fresh home, fake
// publisher, the device nine hours ahead): a 320 x 480 screen in landscape on the view
// layer's test driver, the game's root controller, the sample "CVPopupResources.bundle",
// the publisher's web domain on the fake, debug lines on and captured, and the overlays'
// codes recorded. Presses go through the same press path as the window.

#include "tests/sdk/notices/PopupDataTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/ScreenScript.h"
#include "tests/support/app/standins/WebScript.h"
#include "tests/support/net/publisher/PublisherLogRecords.h"

#include <json/value.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CVCPDataManager;
class CVCorvaPopData;
class CVModalView;
class CVPopupView;

namespace port {
namespace ui {
class View;
class ViewController;
class WebView;
} // namespace ui
} // namespace port

namespace noticetest {

class OverlayTest : public PopupDataTest {
  public:
    static constexpr const char* kGameCode = "GFK01";
    static constexpr const char* kUserKey = "U100";
    // The game log's detail ids of a popup click and close, a notice click and close.
    static constexpr int kPopupClick = 16;
    static constexpr int kPopupClose = 15;
    static constexpr int kNoticeClick = 14;
    static constexpr int kNoticeClose = 13;

    // A popup item on the fake's page `page`.
    static CVCorvaPopData Item(int seq, const std::string& type, const std::string& page,
                               const std::string& todayFlag = "Y");
    // "game_info_url", "game_log_url" and "notice_url" on the fake.
    static Json::Value UrlValues();

  protected:
    void SetUp() override;
    void TearDown() override;

    // Placed over the root view as the module places it, then shown; codes go to Codes()
    // unless m_withHandler was cleared (then to the parent).
    std::shared_ptr<::CVPopupView> ShowPopups(const std::vector<CVCorvaPopData>& items, bool isPopup = true,
                                              bool isBlackStyle = false);
    std::shared_ptr<::CVModalView> ShowBoard();
    // One pre-loaded popup on "a.html", shown once its page came.
    std::shared_ptr<::CVPopupView> ShowOneLoaded(const std::string& todayFlag = "Y");

    // The stored cookies by name; each must lie on the web domain and its hosts, path "/".
    static std::map<std::string, std::string> StoredCookies();
    // Hidden-for-today marks as {date, url}.
    static std::vector<std::pair<std::string, std::string>> HiddenMarks();

    // An overlay holds its parent controller, whose view holds the overlay: taking the
    // overlays off the root's view lets both go.
    void TakeOverlaysOff();
    // A fresh root controller whose view takes the interface size of the orientation.
    void NewRoot(int orientation);
    // "b.html" in the page cache with four images (40 x 30, 80 x 20, 10 x 10, 20 x 40) and
    // three links ("#", the page's own address in capitals, a self link to "s.html").
    static CVCorvaPopData CacheImagePage();
    // A PNG of one colour at the size.
    static std::string PngOfSize(int width, int height);
    // Pre-loaded popups on "a.html" and "c.html", once the first has come.
    std::shared_ptr<::CVPopupView> ShowRunLink(const std::vector<CVCorvaPopData>& items);
    // Until an alert is up.
    bool AwaitAlert();

    // A press and release at the view's centre.
    static bool Press(const port::ui::View& view);
    // Scrolls the image button to the middle of the panel and presses it.
    static bool PressImageButton(const ::CVPopupView& view, const port::ui::View& button);
    // Main-loop turns until the condition holds (5 s at most).
    static bool Pump(const std::function<bool()>& done);
    // Until the web view has shown a page and loads nothing more.
    static bool PumpUntilLoaded(port::ui::WebView& webView);
    // A few main-loop turns, so requests put off to a later turn start.
    static void Turns(int count = 3);
    // The game-log records with the detail id, once `expected` of them arrived.
    std::vector<testsupport::PublisherLogRecord> Logs(int detailId, size_t expected = 0) const;
    // The debug lines (those of the SDK's "[class:(line)] message" form), messages only.
    std::vector<std::string> DebugMessages() const;
    size_t CountDebug(const std::string& message) const;

    const std::vector<int>& Codes() const { return m_codes; }
    std::function<void(int)> Handler();

    testsupport::ScreenScript m_screen;
    testsupport::WebScript m_web;
    testsupport::LogCapture m_log;
    std::shared_ptr<port::ui::ViewController> m_root;
    std::vector<int> m_codes;
    bool m_withHandler = true;
};

} // namespace noticetest
