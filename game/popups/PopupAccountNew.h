#pragma once
// The sign-up popup (type 14) offered to a guest. In this form it offers no choice yet, so
// its selection stays "none".

#include "game/foundation/popups/PopupWindow.h"

class PopupAccountNew : public PopupWindow {
  public:
    static constexpr int kType = 14;
    static constexpr int kNoSelection = 4;

    // 0, 1 or 2 once chosen; 4 while no choice is made.
    int GetSelection() const { return kNoSelection; }
};
