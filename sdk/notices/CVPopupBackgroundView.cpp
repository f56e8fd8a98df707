/*
 * Paints the popup's backdrop as an in-memory picture whose pixels are all black and differ only
 * in opacity. WillDraw keeps the picture in m_shade and rebuilds it when the view's rounded-up
 * size changes. AppendDrawing only reads m_shade, so a draw with no picture made yet adds just the
 * plain background.
 */
#include "sdk/notices/CVPopupBackgroundView.h"

#include "port/ui/views/Image.h"

#include <algorithm>

#include <cmath>
#include <vector>

using port::ui::Image;
using port::ui::Point;
using port::ui::Size;

namespace {

// One pixel per point, each evaluated at its centre.
std::shared_ptr<const Image> ShadeImage(const Size& size)
{
    const int width = static_cast<int>(std::ceil(size.width));
    const int height = static_cast<int>(std::ceil(size.height));
    if (width <= 0 || height <= 0)
        return nullptr;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double alpha = CVPopupBackgroundView::shadeAlpha(size, {x + 0.5, y + 0.5});
            // Rows follow each other, four bytes a pixel, and only the fourth is written; the
            // zeros left in the other three make the black.
            rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3] =
                static_cast<uint8_t>(std::lround(alpha * 255));
        }
    }
    return Image::FromPixels(width, height, std::move(rgba));
}

} // namespace

double CVPopupBackgroundView::shadeAlpha(const Size& size, const Point& point)
{
    const double radius = std::min(size.width, size.height);
    if (radius <= 0)
        return kEdgeAlpha;
    const double distance = std::hypot(point.x - size.width / 2, point.y - size.height / 2);
    // In a view of 320 x 480 the corner lies 288.4 from the middle, so its opacity is 0.75 * 288.4
    // / 320, about 0.68.
    return kEdgeAlpha * std::min(1.0, distance / radius);
}

void CVPopupBackgroundView::WillDraw()
{
    const Size size{Frame().width, Frame().height};
    if (m_shade && m_shade->Width() == static_cast<int>(std::ceil(size.width)) &&
        m_shade->Height() == static_cast<int>(std::ceil(size.height)))
        return;
    m_shade = ShadeImage(size);
}

void CVPopupBackgroundView::AppendDrawing(port::ui::DrawList& list, const port::ui::DrawContext& context) const
{
    AppendBackground(list, context);
    if (!m_shade)
        return;
    port::ui::DrawItem item = ItemAt(port::ui::DrawItem::Kind::Image, context.frame, context);
    item.image = m_shade;
    item.color = port::ui::Color::Rgba(1, 1, 1, context.alpha);
    list.push_back(item);
}
