#pragma once
// The game's network-wait indicator: Show switches the engine's animated indicator on
// at once; Hide only starts a fade on the game clock, and the indicator goes off at the
// first update that sees the fade at 0. So a short wait still shows it for 0.12 s, and
// a paused game clock keeps a hiding indicator on. Frame thread only.

#include "engine/platform/system/VtRect.h"
#include "game/foundation/ui/Tween.h"

class ActivityIndicator {
  public:
    // Created on first use, never destroyed; hands the engine indicator its frame.
    static ActivityIndicator* GetInstance();

    void Show();
    void Hide();
    // Switches the indicator off at once, without a fade: as at start.
    void SwitchOff();
    // Once per frame, before the game scene's update.
    void Update();
    // The engine's indicator draws itself.
    void Draw() {}

    bool IsShown() const { return m_shown; }

  private:
    ActivityIndicator();

    Tween m_fade;
    bool m_shown = false;
    VtRect m_rect;
};
