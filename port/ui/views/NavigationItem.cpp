/*
 * Stores what a bar shows for one controller; each setter saves its value before it runs the
 * single listener, so the listener reads the new state.
 */
#include "port/ui/views/NavigationItem.h"

#include "port/ui/views/BarButtonItem.h"
#include "port/ui/views/View.h"

namespace port {
namespace ui {

void NavigationItem::SetTitle(const std::string& title)
{
    m_title = title;
    Changed();
}

void NavigationItem::SetTitleView(std::shared_ptr<View> view)
{
    m_titleView = std::move(view);
    Changed();
}

void NavigationItem::SetLeftBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    m_left = std::move(item);
    Changed();
}

void NavigationItem::SetRightBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    m_right = std::move(item);
    Changed();
}

void NavigationItem::Changed()
{
    // Empty while no bar shows the item; calling it then would throw.
    if (m_listener)
        m_listener();
}

} // namespace ui
} // namespace port
