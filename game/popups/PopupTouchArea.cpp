/*
 * Answers whether a finger has just gone down inside an area, by checking the latest touch state
 * first and then the state and position of single slots through BeganInside.
 */
#include "game/popups/PopupTouchArea.h"

#include "engine/platform/input/VtTouch.h"
#include "engine/platform/system/VtRect.h"

namespace {

bool BeganInside(int slot, const VtRect& area)
{
    const VtTouchInfo* info = VtTouch_GetInfo(slot);
    // A slot without touch info counts as no touch. The test uses the finger's current position.
    return info && info->state == VtTouchState_Began && VtRect::IsPointOnOrInside(area, info->current);
}

} // namespace

bool PopupTouchArea::FirstFingerBeganIn(const VtRect& area)
{
    return VtTouch_GetLastState() == VtTouchState_Began && BeganInside(0, area);
}

bool PopupTouchArea::AnyFingerBeganIn(const VtRect& area)
{
    if (VtTouch_GetLastState() != VtTouchState_Began)
        return false;
    for (int slot = 0; slot < VtTouch_SlotCount; ++slot) {
        if (BeganInside(slot, area))
            return true;
    }
    return false;
}
