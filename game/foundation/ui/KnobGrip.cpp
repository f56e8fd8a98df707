#include "game/foundation/ui/KnobGrip.h"

#include "engine/platform/input/VtTouch.h"

bool KnobGrip::Follow(const VtRect& track, double belowTrack)
{
    const int state = VtTouch_GetLastState();
    if (state == VtTouchState_Ended) {
        m_held = false;
    } else if (state == VtTouchState_Began) {
        VtRect grip = track;
        grip.height += belowTrack;
        if (VtRect::IsPointInside(grip, VtTouch_GetPosition(VtTouch_FindFirst(state))))
            m_held = true;
    }
    return m_held;
}
