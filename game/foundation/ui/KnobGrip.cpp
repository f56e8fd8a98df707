/*
 * Keeps one held flag from touch to touch and maps a finger's height on the track to a scroll
 * offset. The two are separate steps: the caller asks Follow first and calls DragScroll while the
 * knob is held.
 */
#include "game/foundation/ui/KnobGrip.h"

#include "engine/platform/input/VtTouch.h"
#include "game/foundation/ui/Scroll.h"
#include "game/foundation/ui/ScrollBar.h"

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

void KnobGrip::DragScroll(Scroll& scroll, const VtRect& track)
{
    const VtPoint at = VtTouch_GetPosition(VtTouch_FindFirst(VtTouch_GetLastState()));
    // On a track from y 100 with height 200, a touch at y 150 gives 0.25. A track without height
    // gives 0 and avoids the division.
    const double fraction = track.height > 0.0 ? (at.y - track.y) / track.height : 0.0;
    const double position = ScrollBar::OffsetAt(fraction, scroll.GetContentSize().y, scroll.GetViewSize().y);
    // Only the vertical offset changes; the horizontal one is passed back as it was.
    scroll.SetOffset(scroll.GetOffset().x, position);
}
