/*
 * Supplies the sizes for overlay layout in two steps: SourceSize brings the parent's frame into
 * portrait form, and Oriented turns that form to the current orientation.
 */
#include "sdk/notices/CVOverlayGeometry.h"

#include "port/core/DeviceInfo.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/View.h"
#include "port/ui/views/ViewController.h"

using port::ui::Application;
using port::ui::Size;

namespace {

constexpr double kStatusBarHeight = 20;
constexpr double kStatusBarSystemVersion = 7.0;

Size Exchanged(const Size& size)
{
    return {size.height, size.width};
}

} // namespace

Size CVOverlayGeometry::SourceSize(port::ui::ViewController* parent)
{
    if (!parent)
        return Application::MainScreenBounds();
    // In landscape a 568 by 320 frame becomes 320 by 568 here, and Oriented later turns it back to
    // 568 by 320.
    const port::ui::Rect& frame = parent->RootView()->Frame();
    const Size size{frame.width, frame.height};
    return Application::IsLandscape(Application::StatusBarOrientation()) ? Exchanged(size) : size;
}

Size CVOverlayGeometry::Oriented(const Size& source)
{
    return Application::StatusBarOrientation() == Application::kPortrait ? source : Exchanged(source);
}

double CVOverlayGeometry::StatusBarAllowance()
{
    const bool recentSystem = port::DeviceInfo::SystemVersionNumber() >= kStatusBarSystemVersion;
    // A hidden bar has height 0 and needs no room; a visible one counts as 20 whatever its real
    // height.
    return recentSystem && Application::StatusBarFrame().height > 0 ? kStatusBarHeight : 0;
}
