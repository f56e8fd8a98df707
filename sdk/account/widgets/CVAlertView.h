#pragma once
// The account screens' alert: the platform alert with an event that receives the pressed
// button's index, with at most one button besides the cancel button, and a re-layout of
// its labels before it shows (multi-line texts turn left-aligned, each label takes its
// measured size). The message-only kind has no title and no buttons, fits its height to
// the message and closes itself 1.0 second after it shows. It is its own delegate.
// Main thread.

#include "port/ui/views/AlertView.h"
#include "port/ui/views/AlertViewDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CVAlertView : public port::ui::AlertView, private port::ui::AlertViewDelegate {
  public:
    using Event = std::function<void(int buttonIndex)>;

    enum ViewType { kWithButtons = 0, kMessageOnly = 1 };

    static constexpr double kSelfCloseSeconds = 1.0;

    // Only the first of the other titles is used, at index 1.
    static std::shared_ptr<CVAlertView> initWithTitle_message_cancelButtonTitle_otherButtonTitles(
        const std::optional<std::string>& title, const std::string& message, const std::string& cancelButtonTitle,
        const std::vector<std::string>& otherButtonTitles);
    static std::shared_ptr<CVAlertView> initWithMessage(const std::string& message);

    CVAlertView(const std::optional<std::string>& title, const std::string& message,
                const std::optional<std::string>& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles,
                ViewType viewType);

    int viewType() const { return m_viewType; }
    void setEvent(Event event) { m_event = std::move(event); }
    const Event& event() const { return m_event; }
    void show();
    // Dismisses as if button 1 were pressed, then calls the event with 0.
    void close();
    // The label at the subview index takes the alignment when its text, measured within the
    // screen's width less 60 points and its height, is more than 20 points high.
    void setAlignment_atIndex(port::ui::TextAlignment alignment, size_t index);

  private:
    void ClickedButtonAtIndex(port::ui::AlertView& alert, int buttonIndex) override;
    void WillPresent(port::ui::AlertView& alert) override;
    void CloseLater();

    int m_viewType;
    Event m_event;
};
