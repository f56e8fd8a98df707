#pragma once
// The engine's activity indicator as views of the view layer, added over the game view:
// the grey spinner at the record's frame (type 0) and the ten looping "loading" images,
// 1.8 seconds a cycle, centred as OverlayLayout::LoadingImage places them (type 1; a
// spinner stands in when the images are missing). The views take no presses.
// Main thread only.

#include "port/ui/DialogOverlays.h"

namespace port {

class IndicatorViews {
  public:
    // Makes the views on first use, puts them over the current game view and shows what
    // the record asks.
    static void Show(const IndicatorOverlay& record);
    // Takes the views away (tests); the next Show makes them anew.
    static void Remove();
};

} // namespace port
