#pragma once
// The scroll bar beside a co-op list: a track, a knob that follows the list's scroll
// position, and a drag on the bar that scrolls the list.

#include "engine/platform/system/VtRect.h"

class Scroll;
class SpriteDataManager;

class CoopScrollBar {
  public:
    static constexpr int kBarAnimation = 3;
    static constexpr int kKnobAnimation = 4;

    // The track's top-left, width and height (the knob's travel).
    void SetTrack(double x, double y, double width, double height);
    const VtRect& GetTrack() const { return m_track; }
    double GetKnobY() const { return m_knobY; }
    bool IsDragging() const { return m_dragging; }

    // Knob from the scroll position, unless dragging; 0 when the list does not scroll.
    void Follow(const Scroll& scroll);
    // The whole part of content height less view height.
    static int Range(const Scroll& scroll);
    // A began touch on the track grown by `margin` on the sides and half a knob above and
    // below starts a drag.
    bool StartsDrag(double x, double y, double knobHeight, double margin) const;
    // Moves knob and list to the touch height (above the track: top, below: bottom).
    void DragTo(double y, Scroll* scroll);
    // Reads the touch table: starts, follows and ends a drag; true when the bar took the touch.
    // `canStart` is false while the list cannot scroll.
    bool Touch(Scroll* scroll, double knobHeight, double margin, bool canStart);

  private:
    static constexpr int kEnded = 3;
    static constexpr int kBegan = 1;
    VtRect m_track;
    double m_knobY = 0.0;
    bool m_dragging = false;
};
