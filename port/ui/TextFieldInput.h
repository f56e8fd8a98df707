#pragma once
// The window driver's filter of events for text fields: a left press on a field taps it
// (its motion and release are swallowed too); typed text, Backspace and Return go to the
// field that has the keyboard. What it takes is posted to the main-thread queue, so the
// field's delegate runs between frames like every other delivery.

union SDL_Event;

namespace port {

class TextFieldInput {
  public:
    // True when the event belongs to a text field and must not become a touch.
    bool Takes(const SDL_Event& event);

  private:
    bool m_pressTaken = false;
};

} // namespace port
