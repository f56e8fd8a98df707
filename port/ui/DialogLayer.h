#pragma once
// The platform's dialogs and views over the game: the activity indicator, alerts, the
// store sheet and URL hand-offs. The engine's alerts and indicator are alert and
// indicator views of the view layer (port/ui/views), so they share its alert stack,
// drawing and presses with the SDK's screens and web views; asked from another thread
// (the frame thread), their view work waits for the main loop, while the indicator
// record reads back at once. Two backends, chosen by the driver:
// - Recorded (default; offscreen runs and tests): nothing is drawn and web views paint
//   no page; tests answer alerts; URL hand-offs are logged, never spawned.
// - Window: the view layer's published list is drawn over the game just before present
//   (DrawOverlays), pointer presses and wheel turns reach its views before they become
//   touches (PointerDown, PointerWheel); URLs go to xdg-open.
// Alert answers are posted to the main-thread queue, never run inside the call that
// caused them.

#include "port/ui/DialogOverlays.h"

#include <functional>
#include <string>
#include <vector>

namespace port {

class DialogLayer {
  public:
    enum class Backend { Recorded, Window };
    using AlertAnswer = std::function<void(int buttonIndex)>;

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

    // Records the request and hands the fallback URL off (no product view here).
    static void PresentStoreSheet(const std::string& itemId, const std::string& fallbackUrl);
    static std::vector<StoreSheetRequest> StoreSheets();
    // Refuses (with a log line) anything but an absolute http or https URL.
    static bool OpenURL(const std::string& url);
    static std::vector<UrlHandOff> HandOffs();

    // Pointer events in view points (main thread). A press goes to an alert or a
    // presented screen, else a view added over the game; true when one took it. The
    // touched view then gets the moves and the release.
    static bool PointerDown(double x, double y);
    static void PointerMove(double x, double y);
    static void PointerUp(double x, double y);
    // A press and a release at one point.
    static bool PointerPress(double x, double y);
    // A wheel turn at a point, in points to scroll by; true when a view scrolled.
    static bool PointerWheel(double x, double y, double deltaX, double deltaY);
    // Window backend, frame thread, GL current: draws the overlays over the frame.
    static void DrawOverlays();
};

} // namespace port
