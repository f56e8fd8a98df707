#pragma once
// An item of a navigation bar: a custom view (usually a button) that the bar places at
// its left or right edge.

#include <memory>

namespace port {
namespace ui {

class View;

class BarButtonItem {
  public:
    explicit BarButtonItem(std::shared_ptr<View> customView) : m_customView(std::move(customView)) {}

    const std::shared_ptr<View>& CustomView() const { return m_customView; }

  private:
    std::shared_ptr<View> m_customView;
};

} // namespace ui
} // namespace port
