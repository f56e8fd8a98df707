/*
 * Builds a modal alert from label and button subviews, places them from a computed layout and
 * reports to a delegate. The button titles live in one list, whose index links a title, its button
 * view, its laid-out frame and the number the delegate receives. Showing lays out first, then
 * calls the delegate, then joins the window's alert stack. A press goes through the delegate's
 * click call and then the same dismissal that code can call directly; the visible flag lets each
 * showing end only once.
 */
#include "port/ui/views/AlertView.h"

#include "port/ui/OverlayLayout.h"
#include "port/ui/views/AlertViewDelegate.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/Window.h"

#include <atomic>

namespace port {
namespace ui {
namespace {

constexpr double kTitleSize = 18;
constexpr double kTextSize = 16;

int NextAlertId()
{
    static std::atomic<int> next{1};
    return next++;
}

// Moves a screen rectangle into the panel's coordinates, since subview frames count from the
// parent: a title at (110, 60) in a panel at (100, 50) gets (10, 10).
Rect Relative(const Rect& rect, const Rect& to)
{
    return Rect::Make(rect.x - to.x, rect.y - to.y, rect.width, rect.height);
}

} // namespace

AlertView::AlertView(std::optional<std::string> title, const std::string& message,
                     std::optional<std::string> cancelTitle, const std::vector<std::string>& otherTitles)
    : m_id(NextAlertId()), m_title(std::move(title)), m_message(message), m_hasCancel(cancelTitle.has_value())
{
    if (cancelTitle)
        m_buttonTitles.push_back(*cancelTitle);
    m_buttonTitles.insert(m_buttonTitles.end(), otherTitles.begin(), otherTitles.end());
    if (m_title) {
        m_titleLabel = MakeLabel(*m_title, kTitleSize, true);
        AddSubview(m_titleLabel);
    }
    m_messageLabel = MakeLabel(m_message, kTextSize, false);
    m_messageLabel->SetTextColor(Color::Rgba(0.15, 0.15, 0.15, 1));
    AddSubview(m_messageLabel);
    for (size_t i = 0; i < m_buttonTitles.size(); ++i) {
        auto button = std::make_shared<Button>();
        button->SetTitle(m_buttonTitles[i], Button::State::Normal);
        button->SetTitleFont(Font::System(kTextSize));
        button->SetBackgroundColor(Color::Rgba(0.2, 0.45, 0.85, 1));
        const int index = static_cast<int>(i);
        // The action holds a plain pointer because the alert owns the button: a shared one would
        // form a cycle, and shared_from_this() cannot work yet inside the constructor.
        button->AddAction([this, index](Button&) { ClickButton(index); });
        m_buttons.push_back(button);
        AddSubview(button);
    }
}

std::shared_ptr<Label> AlertView::MakeLabel(const std::string& text, double size, bool bold)
{
    auto label = std::make_shared<Label>();
    label->SetText(text);
    label->SetFont(bold ? Font::BoldSystem(size) : Font::System(size));
    label->SetAlignment(TextAlignment::Center);
    label->SetNumberOfLines(0);
    label->SetWrapsWords(true);
    return label;
}

AlertOverlay AlertView::Overlay() const
{
    AlertOverlay overlay;
    overlay.id = m_id;
    overlay.hasTitle = m_title.has_value();
    overlay.title = m_title.value_or("");
    overlay.message = m_message;
    overlay.buttons = m_buttonTitles;
    return overlay;
}

void AlertView::LayoutSubviews()
{
    const Size screen = Application::InterfaceSize();
    const AlertLayout layout = OverlayLayout::Alert(Overlay(), screen.width, screen.height);
    SetFrame(layout.panel);
    if (m_titleLabel)
        m_titleLabel->SetFrame(Relative(layout.title, layout.panel));
    m_messageLabel->SetFrame(Relative(layout.message, layout.panel));
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        // A layout with fewer button frames than buttons hides the rest rather than reading past
        // its end.
        const bool laidOut = i < layout.buttons.size();
        m_buttons[i]->SetHidden(!laidOut);
        if (laidOut)
            m_buttons[i]->SetFrame(Relative(layout.buttons[i], layout.panel));
    }
}

void AlertView::Show()
{
    if (m_visible)
        return;
    LayoutIfNeeded();
    if (m_delegate)
        m_delegate->WillPresent(*this);
    // Set only after WillPresent, so a click or dismissal made inside that call does nothing.
    m_visible = true;
    Window::PushAlert(std::static_pointer_cast<AlertView>(shared_from_this()));
}

void AlertView::DismissWithClickedButtonIndex(int buttonIndex, bool)
{
    if (!m_visible)
        return;
    // Cleared before any outside call, so a second dismissal made from DidDismiss returns at once.
    m_visible = false;
    std::shared_ptr<View> keepAlive = shared_from_this();
    Window::RemoveAlert(this);
    if (m_delegate)
        m_delegate->DidDismiss(*this, buttonIndex);
}

bool AlertView::ClickButton(int buttonIndex)
{
    if (!m_visible || buttonIndex < 0 || buttonIndex >= NumberOfButtons())
        return false;
    std::shared_ptr<View> keepAlive = shared_from_this();
    if (m_delegate)
        m_delegate->ClickedButtonAtIndex(*this, buttonIndex);
    // If the delegate already dismissed the alert in its click call, this finds it hidden and
    // returns, so DidDismiss comes once, with the delegate's index.
    DismissWithClickedButtonIndex(buttonIndex, true);
    return true;
}

void AlertView::AppendDrawing(DrawList& list, const DrawContext& context) const
{
    // Grows the frame by 2 points on each side, so a width of 280 becomes 284. Listed before the
    // panel, it shows as an edge around it.
    Rect border = context.frame;
    border.x -= 2;
    border.y -= 2;
    border.width += 4;
    border.height += 4;
    DrawItem edge = ItemAt(DrawItem::Kind::Fill, border, context);
    edge.color = Color::Rgba(0.2, 0.2, 0.25, 0.9 * context.alpha);
    list.push_back(edge);
    DrawItem panel = ItemAt(DrawItem::Kind::Fill, context.frame, context);
    panel.color = Color::Rgba(0.95, 0.95, 0.95, 0.97 * context.alpha);
    list.push_back(panel);
}

} // namespace ui
} // namespace port
