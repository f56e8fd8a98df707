#pragma once
// The versus battle's result (popup type 27). In this form it shows nothing and has
// finished at once.

#include "game/foundation/popups/PopupWindow.h"

class PopupBattleResult : public PopupWindow {
  public:
    // False once the result has been shown.
    bool IsRunning() const { return false; }
};
