#pragma once
// A modal alert: an optional title and a message, shown as label subviews (title first),
// and buttons: the cancel button at index 0 when there is one, then the other buttons in
// order. Show() lays the labels out, lets the delegate re-lay them (and the alert's own
// frame) and puts the alert on top of the window's alert stack; what is drawn follows
// the subviews. A button press tells the delegate, then dismisses the alert with that
// index; a dismissal in code only reports the dismissal. The delegate is not owned.

#include "port/ui/DialogOverlays.h"
#include "port/ui/views/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace port {
namespace ui {

class AlertViewDelegate;
class Button;
class Label;

class AlertView : public View {
  public:
    AlertView(std::optional<std::string> title, const std::string& message, std::optional<std::string> cancelTitle,
              const std::vector<std::string>& otherTitles);

    // Unique among alerts.
    int Id() const { return m_id; }
    const std::optional<std::string>& Title() const { return m_title; }
    const std::string& Message() const { return m_message; }
    int NumberOfButtons() const { return static_cast<int>(m_buttonTitles.size()); }
    const std::vector<std::string>& ButtonTitles() const { return m_buttonTitles; }
    // -1 without a cancel button.
    int CancelButtonIndex() const { return m_hasCancel ? 0 : -1; }
    const std::shared_ptr<Label>& TitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<Label>& MessageLabel() const { return m_messageLabel; }

    void SetDelegate(AlertViewDelegate* delegate) { m_delegate = delegate; }
    AlertViewDelegate* Delegate() const { return m_delegate; }

    void Show();
    bool IsVisible() const { return m_visible; }
    // Dismisses without a press: the delegate hears only the dismissal.
    void DismissWithClickedButtonIndex(int buttonIndex, bool animated);
    // As if the button were pressed; false for an index out of range or a hidden alert.
    bool ClickButton(int buttonIndex);

    // The record the dialog layer reports for this alert.
    AlertOverlay Overlay() const;

    void AppendDrawing(DrawList& list, const DrawContext& context) const override;

  protected:
    void LayoutSubviews() override;

  private:
    static std::shared_ptr<Label> MakeLabel(const std::string& text, double size, bool bold);

    int m_id;
    std::optional<std::string> m_title;
    std::string m_message;
    bool m_hasCancel;
    std::vector<std::string> m_buttonTitles;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<Label> m_messageLabel;
    std::vector<std::shared_ptr<Button>> m_buttons;
    AlertViewDelegate* m_delegate = nullptr;
    bool m_visible = false;
};

} // namespace ui
} // namespace port
