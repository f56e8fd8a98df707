#pragma once
// The second battle's tutorial: a ring pulses round the top-left hint, and while the deck
// bar shows the army side with the slot of army unit 0 ready, a hand wobbles over that slot.

#include "engine/platform/system/VtPoint.h"
#include "game/battle/tutorial/IngameTutorial.h"
#include "game/foundation/ui/Tween.h"

class IngameTutorial_Stage2 : public IngameTutorial {
  public:
    explicit IngameTutorial_Stage2(SceneGame* scene) : IngameTutorial(scene) {}

    // The slot hint shows.
    bool IsSlotHintShown() const { return m_slotReady; }

  protected:
    void Step() override;
    void Paint() override;

  private:
    void FollowArmySlot();

    int m_step = -1;
    Tween m_ringTween;
    Tween m_wobbleTween;
    bool m_slotReady = false;
    VtPoint m_slotPoint;
};
