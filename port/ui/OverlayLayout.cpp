/*
 * Works out overlay rectangles from the sizes passed in and keeps no state, so equal input gives
 * equal rectangles. An alert is stacked downwards from the top of a centred panel, with a running
 * y that each part moves on. Every rectangle goes through Rect, which turns a negative size into
 * zero on very small views.
 */
#include "port/ui/OverlayLayout.h"

#include <algorithm>

namespace port {
namespace {

constexpr double kMargin = 12;
constexpr double kAlertWidth = 400;
constexpr double kTitleHeight = 28;
constexpr double kMessageHeight = 64;
constexpr double kButtonHeight = 40;
constexpr double kLargeScreenSide = 768;

// Sizes below zero become empty.
OverlayRect Rect(double x, double y, double width, double height)
{
    return OverlayRect::Make(x, y, std::max(0.0, width), std::max(0.0, height));
}

} // namespace

AlertLayout OverlayLayout::Alert(const AlertOverlay& alert, double viewWidth, double viewHeight)
{
    AlertLayout layout;
    // Below 424 points of view width the panel shrinks to keep its side margins: a 320 point view
    // gives 296, with 272 inside.
    const double width = std::min(kAlertWidth, viewWidth - 2 * kMargin);
    const double titleHeight = alert.hasTitle ? kTitleHeight : 0;
    // 168 points with a title, 140 without.
    const double height = kMargin + titleHeight + kMessageHeight + kMargin + kButtonHeight + kMargin;
    layout.panel = Rect((viewWidth - width) / 2, (viewHeight - height) / 2, width, height);

    const double innerX = layout.panel.x + kMargin;
    const double innerWidth = width - 2 * kMargin;
    double y = layout.panel.y + kMargin;
    layout.title = Rect(innerX, y, innerWidth, titleHeight);
    y += titleHeight;
    layout.message = Rect(innerX, y, innerWidth, kMessageHeight);
    y += kMessageHeight + kMargin;

    // Buttons past the tenth get no rectangle, so this list can be shorter than alert.buttons.
    // Zero must return before the division below.
    const size_t count = std::min(alert.buttons.size(), static_cast<size_t>(kMaxAlertButtons));
    if (count == 0)
        return layout;
    const double gap = 4;
    // Two buttons in 376 points are (376 - 4) / 2 = 186 wide, and the second starts 190 after the
    // first.
    const double buttonWidth = (innerWidth - gap * static_cast<double>(count - 1)) / static_cast<double>(count);
    for (size_t i = 0; i < count; ++i)
        layout.buttons.push_back(
            Rect(innerX + static_cast<double>(i) * (buttonWidth + gap), y, buttonWidth, kButtonHeight));
    return layout;
}

OverlayRect OverlayLayout::LoadingImage(double imageWidth, double imageHeight, double viewWidth, double viewHeight)
{
    // The longer side counts as the width, so a size given in portrait yields the same landscape
    // rectangle.
    const double longSide = std::max(viewWidth, viewHeight);
    const double shortSide = std::min(viewWidth, viewHeight);
    const double divisor = shortSide < kLargeScreenSide ? 2 : 1;
    const double width = imageWidth / divisor;
    const double height = imageHeight / divisor;
    return Rect(longSide / 2 - width / 2, shortSide / 2 - height / 2, width, height);
}

} // namespace port
