#pragma once
// Reads and drives the web views of the view layer the way a test needs: every live web
// view (hidden ones too) with its pending address, the page shown and its history; a
// link click (the delegate's decision comes back); the pending load finished or failed as
// if the server had answered (its real transfer is cancelled); the scripts asked and their
// answers; a page's script alert; a press on a button inside a web view, through the same
// press path as the window. Pages on loopback load for real: Pump runs main-loop turns.

#include "tests/support/app/WaitLimit.h"

#include <functional>
#include <string>
#include <vector>

namespace port {
namespace ui {
class WebView;
}
} // namespace port

namespace testsupport {

struct WebViewState {
    port::ui::WebView* view = nullptr;
    bool hidden = false;
    // "" when nothing loads.
    std::string pendingUrl;
    // The page shown; "" before the first.
    std::string currentUrl;
    std::vector<std::string> history;
    int historyIndex = -1;
};

class WebScript {
  public:
    // Oldest first.
    std::vector<WebViewState> WebViews() const;
    // The newest live web view; null when there is none.
    port::ui::WebView* Newest() const;

    bool ClickLink(port::ui::WebView& view, const std::string& url) const;
    // False when no transfer is pending.
    bool FinishPending(port::ui::WebView& view, const std::string& body, long status = 200) const;
    bool FailPending(port::ui::WebView& view, int errorCode) const;

    std::vector<std::string> ScriptsAsked(const port::ui::WebView& view) const;
    void SetScriptAnswer(port::ui::WebView& view, const std::string& script, const std::string& answer) const;
    void RaiseScriptAlert(port::ui::WebView& view, const std::string& message) const;

    // A press and release at the centre of the first shown button inside the web view.
    bool PressButtonIn(const port::ui::WebView& view) const;

    // Main-loop turns (queued tasks, then the layer's end of turn) until `done`; `done()`.
    static bool Pump(const std::function<bool()>& done, double boundSeconds = kWaitLimitSeconds);
};

} // namespace testsupport
