#pragma once
// What a navigation bar shows for one controller: a title or a title view, and the left
// and right bar items. The bar showing the item hears of each change.

#include <functional>
#include <memory>
#include <string>

namespace port {
namespace ui {

class BarButtonItem;
class View;

class NavigationItem {
  public:
    const std::string& Title() const { return m_title; }
    void SetTitle(const std::string& title);
    const std::shared_ptr<View>& TitleView() const { return m_titleView; }
    void SetTitleView(std::shared_ptr<View> view);
    const std::shared_ptr<BarButtonItem>& LeftBarButtonItem() const { return m_left; }
    void SetLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
    const std::shared_ptr<BarButtonItem>& RightBarButtonItem() const { return m_right; }
    void SetRightBarButtonItem(std::shared_ptr<BarButtonItem> item);

    // Set by the bar that shows the item (empty when none does).
    void SetChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }

  private:
    void Changed();

    std::string m_title;
    std::shared_ptr<View> m_titleView;
    std::shared_ptr<BarButtonItem> m_left;
    std::shared_ptr<BarButtonItem> m_right;
    std::function<void()> m_listener;
};

} // namespace ui
} // namespace port
