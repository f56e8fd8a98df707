#pragma once
// The receiver of the event-popup overlay's result codes when the overlay has no handler:
// the parent view controller, when it is one of these.

class CVPopupViewDelegate {
  public:
    virtual ~CVPopupViewDelegate() = default;

    virtual void callbackCorvaPop(int code) = 0;
};
