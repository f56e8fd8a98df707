#pragma once
// A page script's alert in any web view of the application, shown as a CVAlertView with
// the text and one Confirm button. Installed as the web views' script-alert hook.
// Main thread.

#include <string>

namespace port {
namespace ui {
class WebView;
}
} // namespace port

class JavaScriptAlert {
  public:
    static void install();
    // Shows the alert and returns at once; the button only closes it.
    static void webView_runJavaScriptAlertPanelWithMessage(port::ui::WebView& webView, const std::string& message);
};
