#pragma once
// Where the window backend puts the parts of its overlays, in view points. Drawing and
// pointer hit tests share it, so a press lands on what was drawn.

#include "port/ui/DialogOverlays.h"

#include <vector>

namespace port {

struct AlertLayout {
    OverlayRect panel;
    OverlayRect title;
    OverlayRect message;
    std::vector<OverlayRect> buttons;
};

class OverlayLayout {
  public:
    static constexpr int kMaxAlertButtons = 10;

    // A centred panel: title (when there is one), message, then the buttons in a row.
    static AlertLayout Alert(const AlertOverlay& alert, double viewWidth, double viewHeight);
    // The looping images, centred on the landscape view; half size when the view's short
    // side is below 768 points.
    static OverlayRect LoadingImage(double imageWidth, double imageHeight, double viewWidth, double viewHeight);
};

} // namespace port
