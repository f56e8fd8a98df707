#pragma once
// The modal wait box (popup type 0): the standard frame and text with a spinner, shown
// while a long local job or a battle request runs. With an empty text only the dimmed
// screen and the spinner show. It takes every touch offered to it and never closes by
// itself: its opener closes it by handle.

#include "game/foundation/popups/PopupBase.h"

class PopupIndicator : public PopupBase {
  public:
    static constexpr int kSpinnerAnimation = 49;
    static constexpr double kSpinnerAlpha = 0.7;

    bool Init(int param, const char* text) override;
    void OnDraw() override;
};
