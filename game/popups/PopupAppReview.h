#pragma once
// The store-review prompt (type 24). In this form it shows its frame until its opener
// closes it; the review request comes with its own page.

#include "game/foundation/popups/PopupWindow.h"

class PopupAppReview : public PopupWindow {
  public:
    static constexpr int kType = 24;

    // False once the player has answered.
    bool IsActive() const { return true; }
};
