#pragma once
// The arithmetic of a list's scroll bar, shared by every scrolled list with a knob: how far
// the list can scroll, where the knob stands for an offset, and the offset a knob drag asks
// for. Offsets follow Scroll: a positive offset moves the content up. A list that fits its
// view cannot scroll, so its knob stays at the top and a drag leaves it at offset 0.

class ScrollBar {
  public:
    // max(0, content - view).
    static double Range(double contentLength, double viewLength);
    // The offset's share of the range, 0 to 1; 0 when the list cannot scroll.
    static double Fraction(double offset, double contentLength, double viewLength);
    // The offset of a knob at `fraction` of its track (clamped to 0 to 1).
    static double OffsetAt(double fraction, double contentLength, double viewLength);
};
