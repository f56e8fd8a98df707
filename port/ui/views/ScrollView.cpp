/*
 * Keeps a content size and offset and turns wheel deltas into a clamped offset, handing the turn
 * to the superview when nothing moves.
 */
#include "port/ui/views/ScrollView.h"

#include <algorithm>

namespace port {
namespace ui {

ScrollView::ScrollView(const Rect& frame) : View(frame) {}

void ScrollView::SetContentSize(const Size& size)
{
    m_contentSize = size;
    Changed();
}

void ScrollView::SetContentOffset(const Point& offset)
{
    m_contentOffset = offset;
    Changed();
}

bool ScrollView::ScrollWheel(const Point& delta)
{
    // Content 500 high in a frame of 200 gives maxY 300; content smaller than the frame gives 0,
    // so the clamp's range never inverts.
    const double maxX = std::max(0.0, m_contentSize.width - Frame().width);
    const double maxY = std::max(0.0, m_contentSize.height - Frame().height);
    const Point next{std::clamp(m_contentOffset.x + delta.x, 0.0, maxX),
                     std::clamp(m_contentOffset.y + delta.y, 0.0, maxY)};
    if (next.x == m_contentOffset.x && next.y == m_contentOffset.y)
        return View::ScrollWheel(delta);
    SetContentOffset(next);
    return true;
}

} // namespace ui
} // namespace port
