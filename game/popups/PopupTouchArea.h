#pragma once
// Began-touch tests for popups that draw their own buttons: the latest processed touch
// must be a began one, and the finger's slot must be in the began state inside the area
// (edges included).

struct VtRect;

class PopupTouchArea {
  public:
    // Only the first finger (slot 0) counts.
    static bool FirstFingerBeganIn(const VtRect& area);
    // Any finger that just began counts.
    static bool AnyFingerBeganIn(const VtRect& area);
};
