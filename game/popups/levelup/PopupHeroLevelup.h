#pragma once
// The hero's level-up presentation (popup type 25). In this form it shows nothing and has
// finished at once.

#include "game/foundation/popups/PopupWindow.h"

class PopupHeroLevelup : public PopupWindow {
  public:
    // True once the presentation is over.
    bool IsFinished() const { return true; }
};
