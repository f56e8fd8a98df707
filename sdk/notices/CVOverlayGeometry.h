#pragma once
// The sizes the SDK's web overlays lay themselves out from. The layout rules take a size
// in the platform's portrait window form (width the screen's short side, whatever the
// orientation) and exchange width and height for every orientation but portrait (1), the
// upside-down one included. View frames here are in interface coordinates, so a parent's
// view frame is turned back into window form first. Main thread.

#include "port/ui/views/ViewTypes.h"

namespace port {
namespace ui {
class ViewController;
}
} // namespace port

class CVOverlayGeometry {
  public:
    // The parent's view frame size in window form; the main screen's bounds without one.
    static port::ui::Size SourceSize(port::ui::ViewController* parent);
    // The size as is in portrait, exchanged in any other status-bar orientation.
    static port::ui::Size Oriented(const port::ui::Size& source);
    // 20 when the system version is 7.0 or later and the status bar shows, else 0.
    static double StatusBarAllowance();
};
