#pragma once
// Turns SDL mouse and finger events into touch events of the view: the left mouse
// button is one touch, each finger another. A touch event lists every touch on the
// view; the changed one carries the event's phase, the others phase 2 (stationary).

#include "port/app/TouchPoint.h"

#include <cstdint>
#include <vector>

union SDL_Event;

namespace port {

class SdlTouchTracker {
  public:
    // Fills `phase` and `touches` and returns true when the event changes a touch.
    // Finger positions are scaled from SDL's 0-1 range by the window size in points.
    bool Translate(const SDL_Event& event, int windowWidth, int windowHeight, int* phase,
                   std::vector<TouchPoint>* touches);
    // Cancels every touch (phase 4); false when none is down.
    bool CancelAll(std::vector<TouchPoint>* touches);

  private:
    struct Touch {
        int64_t id;
        TouchPoint point;
    };

    bool Begin(int64_t id, double x, double y, int* phase, std::vector<TouchPoint>* touches);
    bool Change(int64_t id, double x, double y, int newPhase, int* phase, std::vector<TouchPoint>* touches);
    Touch* Find(int64_t id);
    std::vector<TouchPoint> Report(int64_t changedId, int phase) const;
    void Forget(int64_t id);

    std::vector<Touch> m_touches;
};

} // namespace port
