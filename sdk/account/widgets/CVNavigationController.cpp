/*
 * Colours navigation bars for the account screens. The constructor registers applyBarLook as the
 * shared look, and viewDidLoad applies the same function to this controller's own bar, so both
 * paths give one result.
 */
#include "sdk/account/widgets/CVNavigationController.h"

#include "port/core/DeviceInfo.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/NavigationBar.h"
#include "sdk/account/CVSign.h"

namespace {

constexpr double kBarTintVersion = 7.0;

} // namespace

std::shared_ptr<CVNavigationController>
CVNavigationController::initWithRootViewController(const std::shared_ptr<port::ui::ViewController>& rootViewController)
{
    return std::make_shared<CVNavigationController>(rootViewController);
}

CVNavigationController::CVNavigationController(const std::shared_ptr<port::ui::ViewController>& rootViewController)
    : NavigationController(rootViewController)
{
    port::ui::NavigationBar::SetBarLook(&CVNavigationController::applyBarLook);
}

void CVNavigationController::viewDidLoad()
{
    NavigationController::ViewDidLoad();
    applyBarLook(*Bar());
}

void CVNavigationController::applyBarLook(port::ui::NavigationBar& bar)
{
    using port::ui::Color;
    const Color color = CVSign::isEveryCorvaneApp() ? Color::Rgb255(216, 30, 39) : Color::Rgb255(255, 217, 13);
    // Version 7.0 itself takes the tint branch, 6.1 the older one. The tinted bar is made
    // non-translucent so that the colour shows without content blending through.
    if (port::DeviceInfo::SystemVersionNumber() >= kBarTintVersion) {
        bar.SetBarTintColor(color);
        bar.SetTranslucent(false);
        return;
    }
    bar.SetBackgroundColor(color);
    bar.SetOpaque(true);
    bar.SetBackgroundImage(port::ui::Image::Empty());
    bar.SetShadowImage(port::ui::Image::Empty());
}
