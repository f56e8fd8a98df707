#pragma once
// A controller that shows a stack of screens under a navigation bar (44 points high in
// portrait, 32 in landscape): the top screen's view fills the rest, the bar shows the top
// screen's navigation item. Push, pop and pop-to-root run the appearance steps of the
// screens that go and come (will-disappear, will-appear, did-disappear, did-appear) while
// the controller is on screen; its own appearance and rotation steps reach the top screen.

#include "port/ui/views/ViewController.h"

#include <memory>
#include <vector>

namespace port {
namespace ui {

class NavigationBar;

class NavigationController : public ViewController {
  public:
    explicit NavigationController(const std::shared_ptr<ViewController>& rootController);
    ~NavigationController() override;

    void Push(const std::shared_ptr<ViewController>& controller, bool animated);
    // The screen taken off; null when only the root is left.
    std::shared_ptr<ViewController> Pop(bool animated);
    // The screens taken off, bottom first.
    std::vector<std::shared_ptr<ViewController>> PopToRoot(bool animated);
    const std::vector<std::shared_ptr<ViewController>>& ViewControllers() const { return m_stack; }
    std::shared_ptr<ViewController> TopViewController() const;
    // Loads the view when needed.
    const std::shared_ptr<NavigationBar>& Bar();

    static double BarHeight(int orientation);

    void ViewWillAppear(bool animated) override;
    void ViewDidAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void ViewDidDisappear(bool animated) override;
    void WillRotate(int toOrientation, double duration) override;
    bool ShouldAutorotate(int orientation) override;

  protected:
    void LoadView() override;

  private:
    void Switch(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to, bool animated);
    void ShowTop();
    void Layout(int orientation);

    std::vector<std::shared_ptr<ViewController>> m_stack;
    std::shared_ptr<NavigationBar> m_bar;
    bool m_onScreen = false;
};

} // namespace ui
} // namespace port
