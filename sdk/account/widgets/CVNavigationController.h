#pragma once
// The navigation controller that hosts every account screen. Once one is made, the bar
// look is the application-wide look of navigation bars, so every bar drawn takes
// the colour of the scheme that CVSign::isEveryCorvaneApp picks; its own bar takes the
// look as soon as its view loads. Main thread.

#include "port/ui/views/NavigationController.h"

#include <memory>

namespace port {
namespace ui {
class NavigationBar;
}
} // namespace port

class CVNavigationController : public port::ui::NavigationController {
  public:
    static std::shared_ptr<CVNavigationController>
    initWithRootViewController(const std::shared_ptr<port::ui::ViewController>& rootViewController);

    explicit CVNavigationController(const std::shared_ptr<port::ui::ViewController>& rootViewController);

    void ViewDidLoad() override { viewDidLoad(); }
    // The platform's handling, then the bar look on this controller's bar.
    void viewDidLoad();

    // The bar colour (255, 217, 13), or (216, 30, 39) for the companion application: the
    // bar tint on system version 7 and later, before that the background colour with
    // empty background and shadow images.
    static void applyBarLook(port::ui::NavigationBar& bar);
};
