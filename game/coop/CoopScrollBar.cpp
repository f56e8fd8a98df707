/*
 * Converts between a list's scroll offset and the knob's place on its track. Outside a drag Follow
 * derives the knob from the list; during one Touch passes the touch height to DragTo, which sets
 * both, and Follow leaves the knob alone. SetTrack comes first, since both directions scale by the
 * track's height.
 */
#include "game/coop/CoopScrollBar.h"

#include "engine/platform/input/VtTouch.h"
#include "game/foundation/ui/Scroll.h"

#include <algorithm>

namespace {

} // namespace

void CoopScrollBar::SetTrack(double x, double y, double width, double height)
{
    m_track = VtRect::Make(x, y, width, height);
    m_knobY = 0.0;
}

int CoopScrollBar::Range(const Scroll& scroll)
{
    return static_cast<int>(scroll.GetContentSize().y - scroll.GetViewSize().y);
}

void CoopScrollBar::Follow(const Scroll& scroll)
{
    if (m_dragging)
        return;
    const int range = Range(scroll);
    if (range <= 0) {
        m_knobY = 0.0;
        return;
    }
    // Range 400, offset 100 and a track of 200 put the knob at 50. The clamp keeps it on the track
    // when the offset lies outside the range.
    const double ratio = std::clamp(static_cast<int>(scroll.GetOffset().y) / static_cast<double>(range), 0.0, 1.0);
    m_knobY = ratio * m_track.height;
}

bool CoopScrollBar::StartsDrag(double x, double y, double knobHeight, double margin) const
{
    const VtRect area = VtRect::Make(m_track.x - margin, m_track.y - knobHeight / 2 - margin,
                                     m_track.width + 2 * margin, m_track.height + knobHeight + 2 * margin);
    return VtRect::IsPointInside(area, VtPoint::Make(x, y));
}

void CoopScrollBar::DragTo(double y, Scroll* scroll)
{
    const int range = std::max(Range(*scroll), 0);
    double position = 0.0;
    if (y < m_track.y) {
        m_knobY = 0.0;
    } else if (y > m_track.y + m_track.height || m_track.height <= 0) {
        // A track without height ends here too, which keeps the division below from a zero.
        m_knobY = m_track.height;
        position = range;
    } else {
        m_knobY = y - m_track.y;
        position = static_cast<int>(range * (m_knobY / m_track.height));
    }
    scroll->SetOffset(0.0, position);
}

bool CoopScrollBar::Touch(Scroll* scroll, double knobHeight, double margin, bool canStart)
{
    const int phase = VtTouch_GetLastState();
    VtTouch_FindFirst(phase);
    const VtPoint at = VtTouch_GetPosition(VtTouch_GetIndex());
    if (phase == kBegan)
        m_dragging = canStart && StartsDrag(at.x, at.y, knobHeight, margin);
    if (!m_dragging)
        return false;
    if (phase == kEnded) {
        // The ending touch still counts as taken, but the list stays where the last DragTo left
        // it.
        m_dragging = false;
        return true;
    }
    DragTo(at.y, scroll);
    return true;
}
