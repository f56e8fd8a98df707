#pragma once
// The platform's dialogs and views over the game: the activity indicator, alerts, web
// views, the store sheet and URL hand-offs. The engine's alerts and indicator are alert
// and indicator views of the view layer (port/ui/views), so they share its alert stack,
// drawing and presses with the SDK's screens; asked from another thread (the frame
// thread), their view work waits for the main loop, while the indicator record reads
// back at once. Web-view state is plain data under one mutex. Two backends, chosen by the driver:
// - Recorded (default; offscreen runs and tests): nothing is drawn; tests answer
//   alerts and finish, fail or close web views; URL hand-offs are logged, never spawned.
// - Window: the web views and the view layer's published list are drawn over the game
//   just before present (DrawOverlays) and pointer presses reach them before they
//   become touches (PointerDown); URLs go to xdg-open. No page is loaded, so a web view
//   reports no load.
// Alert answers and web-view reports are posted to the main-thread queue, never run
// inside the call that caused them; a web view removed or hidden before its report runs
// gets nothing.

#include "port/ui/DialogOverlays.h"

#include <functional>
#include <string>
#include <vector>

namespace port {

class DialogLayer {
public:
    enum class Backend { Recorded, Window };
    using AlertAnswer = std::function<void(int buttonIndex)>;
    using WebViewListener = std::function<void(WebViewReport report, const std::string& url, const std::string& body)>;

    static void SetBackend(Backend backend);
    static Backend CurrentBackend();
    // Forgets every overlay, request and hand-off (tests).
    static void Reset();

    static void SetIndicatorFrame(const OverlayRect& frame);
    static void SetIndicatorActive(bool active, int type);
    static IndicatorOverlay Indicator();

    // Shows an alert whose buttons are indexed from 0; its id. `title` may be null.
    static int ShowAlert(const char* title, const std::string& message, const std::vector<std::string>& buttons,
                         AlertAnswer answer);
    // Every alert shown, the SDK's too, oldest first (main thread).
    static std::vector<AlertOverlay> Alerts();
    // Presses the alert's button (main thread): the alert is dismissed and an engine
    // alert's answer posted; false for an unknown alert or button.
    static bool AnswerAlert(int alertId, int buttonIndex);

    static int CreateWebView(WebViewListener listener);
    static void RemoveWebView(int webViewId);
    // Shows the view with this state and counts a load of its URL.
    static void ShowWebView(int webViewId, const WebViewOverlay& state);
    static void HideWebView(int webViewId);
    static std::vector<WebViewOverlay> WebViews();
    // Reports to a shown view; false when it is not shown.
    static bool FinishLoad(int webViewId, const std::string& url, const std::string& body);
    static bool FailLoad(int webViewId);
    static bool PressCloseButton(int webViewId);

    // Records the request and hands the fallback URL off (no product view here).
    static void PresentStoreSheet(const std::string& itemId, const std::string& fallbackUrl);
    static std::vector<StoreSheetRequest> StoreSheets();
    // Refuses (with a log line) anything but an absolute http or https URL.
    static bool OpenURL(const std::string& url);
    static std::vector<UrlHandOff> HandOffs();

    // Pointer events in view points (main thread). A press goes to an alert or a
    // presented screen, else a web view, else a view added over the game; true when one
    // took it. The touched view then gets the moves and the release.
    static bool PointerDown(double x, double y);
    static void PointerMove(double x, double y);
    static void PointerUp(double x, double y);
    // A press and a release at one point.
    static bool PointerPress(double x, double y);
    // Window backend, frame thread, GL current: draws the overlays over the frame.
    static void DrawOverlays();
};

} // namespace port
