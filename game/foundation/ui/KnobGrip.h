#pragma once
// Whether a finger holds a scroll bar's knob: a touch that begins on the grip (the track
// reaching `belowTrack` further down) takes hold, an ended touch lets go, and other touches
// change nothing; a held knob drags the list's scroll. Reads the touch table.

#include "engine/platform/system/VtRect.h"

class Scroll;

class KnobGrip {
  public:
    // Follows the latest touch; true while held.
    bool Follow(const VtRect& track, double belowTrack);
    bool IsHeld() const { return m_held; }
    void LetGo() { m_held = false; }
    // Scrolls to the offset that the latest touch's height along the track asks for.
    static void DragScroll(Scroll& scroll, const VtRect& track);

  private:
    bool m_held = false;
};
