/*
 * Paints one black rectangle over the device's screen at the given opacity, between a push and a
 * pop that keep the colour and alpha from reaching later drawing.
 */
#include "game/foundation/ui/ScreenShade.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"

void ScreenShade::Fill(double alpha)
{
    const VtRect screen = VtDevice_GetScreenRect();
    Vtgraphic_State_Push();
    Vtgraphic_Color_Set(0.0, 0.0, 0.0);
    Vtgraphic_Alpha_Set(alpha);
    Vtgraphic_Rect_Fill(screen.x, screen.y, screen.width, screen.height);
    Vtgraphic_State_Pop();
}
