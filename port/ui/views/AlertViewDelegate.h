#pragma once
// What an alert view tells its delegate, on the main thread: a button was pressed (only
// for presses, never for a dismissal in code), the alert is about to show (its label
// subviews are laid out and may be changed), and it was dismissed with a button index.

namespace port {
namespace ui {

class AlertView;

class AlertViewDelegate {
  public:
    virtual ~AlertViewDelegate() = default;

    virtual void ClickedButtonAtIndex(AlertView& alert, int buttonIndex);
    virtual void WillPresent(AlertView& alert);
    virtual void DidDismiss(AlertView& alert, int buttonIndex);
};

inline void AlertViewDelegate::ClickedButtonAtIndex(AlertView&, int) {}
inline void AlertViewDelegate::WillPresent(AlertView&) {}
inline void AlertViewDelegate::DidDismiss(AlertView&, int) {}

} // namespace ui
} // namespace port
