#pragma once
// What the returning-friend and invite reward cards share: their sprite set's card at the
// screen centre, five step columns, and a 60 x 60 close hot spot at the top right that only
// the first finger uses. The card stays drawn after the touch; its owner sees it as finished
// one update later.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"

class SpriteDataManager;

class StepRewardCard {
  public:
    static constexpr int kSteps = 5;

    explicit StepRewardCard(int spriteId);

    void Update();
    void Touch();
    // The card and its close mark; false when the sprite set is missing.
    bool DrawCard() const;
    void DrawSheet(int animation, double x, double y) const;
    // The screen x of step `step`'s column.
    double StepX(int step) const;

    bool IsShown() const { return m_shown; }
    const VtPoint& Centre() const { return m_centre; }
    const VtRect& CloseRect() const { return m_closeRect; }

  private:
    bool m_shown = true;
    bool m_active = true;
    VtPoint m_centre;
    VtRect m_closeRect;
    SpriteDataManager* m_sheet = nullptr;
};
