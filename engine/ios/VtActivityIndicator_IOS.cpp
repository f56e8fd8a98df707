/*
 * Forwards the indicator's start, stop and frame to the static calls of the dialog layer; the
 * chosen type is the one thing kept here.
 */
#include "engine/ios/VtActivityIndicator_IOS.h"

#include "port/ui/DialogLayer.h"

namespace {

constexpr int kSystemIndicator = 0;
constexpr int kCustomIndicator = 1;

} // namespace

VtActivityIndicator_IOS::VtActivityIndicator_IOS()
{
    Active_Off();
}

void VtActivityIndicator_IOS::Active_On()
{
    if (m_resultType == kSystemIndicator || m_resultType == kCustomIndicator)
        port::DialogLayer::SetIndicatorActive(true, m_resultType);
}

void VtActivityIndicator_IOS::Active_Off()
{
    // No type check here, unlike Active_On: the stop carries the type stored now, even if it
    // changed since the start.
    port::DialogLayer::SetIndicatorActive(false, m_resultType);
}

void VtActivityIndicator_IOS::Rect_Set(const VtRect& frame)
{
    port::OverlayRect rect;
    rect.x = frame.x;
    rect.y = frame.y;
    rect.width = frame.width;
    rect.height = frame.height;
    port::DialogLayer::SetIndicatorFrame(rect);
}

bool VtActivityIndicator_IOS::isAnimating() const
{
    const port::IndicatorOverlay indicator = port::DialogLayer::Indicator();
    return indicator.active && indicator.type == kSystemIndicator;
}
