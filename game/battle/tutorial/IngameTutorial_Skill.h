#pragma once
// The skill tutorial: 2.5 s of an intro panel over a dimmed screen, then, while the battle
// holds for the lesson, a hint at the switch to the skill side of the deck bar (on the army
// side) or at the slot of a ready skill (on the skill side). Once the player has used the
// skill the battle no longer holds and the hints stay hidden.

#include "engine/platform/system/VtPoint.h"
#include "game/battle/tutorial/IngameTutorial.h"
#include "game/foundation/ui/Tween.h"

class IngameTutorial_Skill : public IngameTutorial {
  public:
    explicit IngameTutorial_Skill(SceneGame* scene) : IngameTutorial(scene) {}

    int GetStep() const { return m_step; }

  protected:
    void Step() override;
    void Paint() override;

  private:
    static constexpr double kIntroSeconds = 2.5;
    void FollowDeckBar();

    int m_step = -1;
    bool m_deckHintShown = false;
    bool m_skillReady = false;
    Tween m_deckWobble;
    Tween m_slotWobble;
    Tween m_bobTween;
    VtPoint m_slotPoint;
    double m_stepTime = 0.0;
};
