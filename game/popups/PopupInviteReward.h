#pragma once
// The invite-reward card (type 29). In this form it shows its frame until its opener
// closes it.

#include "game/foundation/popups/PopupWindow.h"

class PopupInviteReward : public PopupWindow {
  public:
    static constexpr int kType = 29;

    // False once the card has been dismissed.
    bool IsActive() const { return true; }
};
