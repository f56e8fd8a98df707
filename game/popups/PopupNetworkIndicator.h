#pragma once
// The wait indicator shown while a game-server request is out (popup type 18): a panel,
// its caption above and the spinner below, or only the spinner when compact. No dimming
// and no standard frame. It takes every touch offered to it and never closes by itself:
// its opener closes it by handle when the reply has been handled.

#include "game/foundation/popups/PopupBase.h"

class PopupNetworkIndicator : public PopupBase {
  public:
    static constexpr int kPanelAnimation = 55;
    static constexpr int kCaptionAnimation = 56;
    static constexpr int kSpinnerAnimation = 49;
    static constexpr double kCaptionAbove = 30.0;
    static constexpr double kSpinnerBelow = 40.0;

    bool Init(int param, const char* text) override;
    void OnDraw() override;

    // Only the spinner is drawn.
    void SetCompact() { m_compact = true; }
    bool IsCompact() const { return m_compact; }

  private:
    void DrawAnimationAt(int animation, double x, double y);

    bool m_compact = false;
};
