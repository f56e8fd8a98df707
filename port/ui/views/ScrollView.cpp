#include "port/ui/views/ScrollView.h"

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

} // namespace ui
} // namespace port
