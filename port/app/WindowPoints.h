#pragma once
// Puts the window coordinates of SDL's pointer events (mouse buttons, motion and wheel) into
// the screen's points: a window shows its points at the screen's scale, so on a desktop of
// one pixel per window unit a 1136x640 window at scale 2 is 568x320 points. Finger events
// stay in SDL's 0-1 range.

#include <SDL.h>

namespace port {

class WindowPoints {
  public:
    WindowPoints(double pointWidth, double pointHeight);

    // Rewrites the event's window coordinates as points of a window of that size in window units.
    void Convert(SDL_Event* event, int windowWidth, int windowHeight) const;

  private:
    double m_pointWidth;
    double m_pointHeight;
};

} // namespace port
