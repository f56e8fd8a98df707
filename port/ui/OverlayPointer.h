#pragma once
// The window driver's filter of pointer events: a press that an overlay takes
// (DialogLayer::PointerDown, in window points) is swallowed together with the motion
// and release that follow it, which go to the overlay too, so it never becomes a touch.
// Wheel turns go to the view under the mouse (DialogLayer::PointerWheel).

union SDL_Event;

namespace port {

class OverlayPointer {
  public:
    // True when the event belongs to an overlay and must not become a touch.
    bool Takes(const SDL_Event& event, int windowWidth, int windowHeight);

  private:
    bool m_pressTaken = false;
};

} // namespace port
