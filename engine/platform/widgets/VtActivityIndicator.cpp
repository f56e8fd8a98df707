/*
 * Passes position, type and on/off state to the platform indicator that the single shared instance
 * creates and holds, after converting the rectangle to view points.
 */
#include "engine/platform/widgets/VtActivityIndicator.h"

#include "engine/ios/VtActivityIndicator_IOS.h"
#include "engine/platform/device/VtDevice.h"

VtActivityIndicator* VtActivityIndicator::GetInstance()
{
    static VtActivityIndicator* instance = new VtActivityIndicator();
    return instance;
}

VtActivityIndicator::VtActivityIndicator() : m_pPlatform(new VtActivityIndicator_IOS()) {}

void VtActivityIndicator::Rect_Set(double x, double y, double width, double height)
{
    // Logical units to view points: device pixels per logical unit, over the screen scale.
    const VtRect device = VtDevice_GetDeviceRect();
    const VtRect screen = VtDevice_GetScreenRect();
    const double scale = VtDevice_GetScreenScale();
    // Written as negated comparisons so that NaN is refused along with zero and negative sizes.
    // The indicator then keeps its previous rectangle.
    if (!(screen.width > 0) || !(screen.height > 0) || !(scale > 0))
        return;
    // With a device width of 1500, a screen width of 1000 and a scale of 2 the factor is 0.75, so
    // x = 100 becomes 75 points.
    const double horizontal = device.width / screen.width / scale;
    const double vertical = device.height / screen.height / scale;
    m_pPlatform->Rect_Set(VtRect::Make(x * horizontal, y * vertical, width * horizontal, height * vertical));
}

void VtActivityIndicator::Active_Set(int on, int type)
{
    m_pPlatform->Set_Result_VtActivityIndicator_Type(type);
    // Only the value 1 turns it on; other nonzero values turn it off.
    if (on == 1)
        m_pPlatform->Active_On();
    else
        m_pPlatform->Active_Off();
}
