/*
 * A spinner view whose visibility follows its animation: starting shows it and stopping hides it.
 * Drawing adds one spinner item, tinted by style, to the shared list.
 */
#include "port/ui/views/ActivityIndicatorView.h"

namespace port {
namespace ui {
namespace {

constexpr double kLargeSide = 37;
constexpr double kSmallSide = 20;

} // namespace

ActivityIndicatorView::ActivityIndicatorView(Style style) : m_style(style)
{
    // The style fixes the size at construction; the origin stays at 0, 0 until a frame is set.
    const double side = style == Style::WhiteLarge ? kLargeSide : kSmallSide;
    SetFrame(Rect::Make(0, 0, side, side));
    // Matches m_animating, so nothing shows before StartAnimating.
    SetHidden(true);
    SetUserInteractionEnabled(false);
}

void ActivityIndicatorView::StartAnimating()
{
    m_animating = true;
    SetHidden(false);
}

void ActivityIndicatorView::StopAnimating()
{
    m_animating = false;
    SetHidden(true);
}

// Does not look at m_animating; a stopped spinner relies on being hidden.
void ActivityIndicatorView::AppendDrawing(DrawList& list, const DrawContext& context) const
{
    // The background goes into the list first, so the spinner comes after it.
    AppendBackground(list, context);
    DrawItem item = ItemAt(DrawItem::Kind::Spinner, context.frame, context);
    // The opacity comes from the context, so the spinner fades with it in either colour.
    item.color =
        m_style == Style::Gray ? Color::Rgba(0.5, 0.5, 0.5, context.alpha) : Color::Rgba(1, 1, 1, context.alpha);
    list.push_back(item);
}

} // namespace ui
} // namespace port
