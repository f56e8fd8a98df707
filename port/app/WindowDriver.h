#pragma once
// Runs the application in an SDL window with a GLES 1.1 context, the options' size in
// window units showing the screen's points at the options' scale. When SDL can only give
// a driver without windows although a display is set, the run ends with one line naming
// that driver and the display driver's reason. The main thread ticks
// the display links once per display refresh (a timed wait, as the swap interval is 0),
// turns the mouse and fingers into touches in the screen's points and window changes into
// application events: focus lost = will resign active, minimised = did enter
// background, restored = will enter foreground, focus gained = did become active,
// quit = will terminate; did-enter-background and did-become-active are also posted as
// notifications. The screen saver stays off while it runs. The dialog layer draws its
// overlays over each frame and takes the presses that fall on them; the view layer
// publishes its draw list after each turn.
// Exit status 1 when SDL cannot give the window.

#include "port/app/AppDriver.h"
#include "port/app/AppEvent.h"
#include "port/app/AppOptions.h"
#include "port/app/SdlTouchTracker.h"
#include "port/ui/OverlayPointer.h"
#include "port/ui/TextFieldInput.h"

namespace port {

class SdlGlWindow;

class WindowDriver : public AppDriver {
  public:
    explicit WindowDriver(const AppOptions& options);

    int Run(AppClient& client) override;

  private:
    int RunWithVideo(AppClient& client);
    void Loop(AppClient& client, SdlGlWindow& window);
    // Handles the waiting SDL events; false once the application should end.
    bool PumpEvents(AppClient& client, const SdlGlWindow& window);
    void HandleWindowEvent(AppClient& client, int windowEvent);
    void SendAppEvent(AppClient& client, AppEvent event);
    void CancelTouches(AppClient& client);

    AppOptions m_options;
    SdlTouchTracker m_touches;
    OverlayPointer m_overlayPointer;
    TextFieldInput m_textFieldInput;
    bool m_minimised = false;
};

} // namespace port
