/*
 * Wraps the platform alert so that presses reach a single callback and labels are laid out again
 * just before showing. The constructor makes the alert its own delegate, so the platform's
 * callbacks arrive at ClickedButtonAtIndex and WillPresent. For the message-only kind WillPresent
 * also sets the alert's frame and starts a timer that ends in close(). An event has to be set
 * before a press or that timer, or the outcome goes unreported.
 */
#include "sdk/account/widgets/CVAlertView.h"

#include "port/app/MainThreadQueue.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/TextMeasure.h"

namespace {

using port::ui::Rect;
using port::ui::Size;

constexpr double kOneLineHeight = 20;
constexpr double kLabelMargin = 35;
constexpr double kScreenMargin = 60;
constexpr double kMessageChrome = 43;
constexpr double kScreenChrome = 47;
constexpr double kTopOffset = 25;

} // namespace

std::shared_ptr<CVAlertView> CVAlertView::initWithTitle_message_cancelButtonTitle_otherButtonTitles(
    const std::optional<std::string>& title, const std::string& message, const std::string& cancelButtonTitle,
    const std::vector<std::string>& otherButtonTitles)
{
    std::vector<std::string> other;
    if (!otherButtonTitles.empty())
        other.push_back(otherButtonTitles.front());
    return std::make_shared<CVAlertView>(title, message, cancelButtonTitle, other, kWithButtons);
}

std::shared_ptr<CVAlertView> CVAlertView::initWithMessage(const std::string& message)
{
    return std::make_shared<CVAlertView>(std::nullopt, message, std::nullopt, std::vector<std::string>(), kMessageOnly);
}

CVAlertView::CVAlertView(const std::optional<std::string>& title, const std::string& message,
                         const std::optional<std::string>& cancelButtonTitle,
                         const std::vector<std::string>& otherButtonTitles, ViewType viewType)
    : AlertView(title, message, cancelButtonTitle, otherButtonTitles), m_viewType(viewType)
{
    SetDelegate(this);
}

void CVAlertView::show()
{
    Show();
}

void CVAlertView::close()
{
    // Holds the alert through the dismissal, which may release the last other owner, because
    // m_event is still read afterwards.
    std::shared_ptr<port::ui::View> keepAlive = shared_from_this();
    DismissWithClickedButtonIndex(1, true);
    if (m_event)
        m_event(0);
}

void CVAlertView::setAlignment_atIndex(port::ui::TextAlignment alignment, size_t index)
{
    // The index counts all subviews, not just labels; one out of range or on another kind of view
    // changes nothing.
    if (index >= Subviews().size())
        return;
    auto* label = dynamic_cast<port::ui::Label*>(Subviews()[index].get());
    if (!label)
        return;
    const Size screen = port::ui::Application::MainScreenBounds();
    const Size measured = port::ui::TextMeasure::WrappedSize(label->Text(), label->GetFont(),
                                                             screen.width - kScreenMargin, screen.height);
    if (measured.height > kOneLineHeight)
        label->SetAlignment(alignment);
}

void CVAlertView::ClickedButtonAtIndex(port::ui::AlertView&, int buttonIndex)
{
    if (m_event)
        m_event(buttonIndex);
}

void CVAlertView::WillPresent(port::ui::AlertView&)
{
    const Rect own = Frame();
    double lastHeight = 0;
    for (const std::shared_ptr<port::ui::View>& subview : Subviews()) {
        auto* label = dynamic_cast<port::ui::Label*>(subview.get());
        if (!label)
            continue;
        // In an alert 285 points wide the text wraps at 250; if it measures 200 by 40, it turns
        // left-aligned and its label goes to x = (285 - 200) / 2 = 42.5, keeping its y.
        const Size measured =
            port::ui::TextMeasure::WrappedSize(label->Text(), label->GetFont(), own.width - kLabelMargin, own.height);
        if (measured.height > kOneLineHeight)
            label->SetAlignment(port::ui::TextAlignment::Left);
        label->SetFrame(
            Rect::Make((own.width - measured.width) / 2, label->Frame().y, measured.width, measured.height));
        lastHeight = measured.height;
    }
    if (m_viewType != kMessageOnly)
        return;
    // The last label met sets the height: 40 gives 83, and on a screen 568 high y = (568 - 47 -
    // 83) / 2 + 25 = 244.
    const double height = lastHeight + kMessageChrome;
    const double screenHeight = port::ui::Application::MainScreenBounds().height;
    SetFrame(Rect::Make(own.x, (screenHeight - kScreenChrome - height) / 2 + kTopOffset, own.width, height));
    CloseLater();
}

void CVAlertView::CloseLater()
{
    // The weak pointer lets the alert go before the timer fires, and the visibility test keeps an
    // alert already dismissed from reporting a second time.
    std::weak_ptr<port::ui::View> weak = shared_from_this();
    port::MainThreadQueue::PostDelayed(kSelfCloseSeconds, [weak] {
        std::shared_ptr<port::ui::View> alert = weak.lock();
        if (alert && static_cast<CVAlertView&>(*alert).IsVisible())
            static_cast<CVAlertView&>(*alert).close();
    });
}
