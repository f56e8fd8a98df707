#pragma once
// The friend-support tutorial: a wobbling hint over the first friend portrait whose support
// has not been called yet; with both called nothing is drawn, not even the warnings.

#include "engine/platform/system/VtPoint.h"
#include "game/battle/tutorial/IngameTutorial.h"
#include "game/foundation/ui/Tween.h"

class IngameTutorial_Support : public IngameTutorial {
  public:
    explicit IngameTutorial_Support(SceneGame* scene) : IngameTutorial(scene) {}

    // The friend slot hinted at, -1 for none.
    int GetHintedSlot() const { return m_friendSlot; }
    const VtPoint& GetHintPoint() const { return m_hintPoint; }

  protected:
    void Step() override;
    void Paint() override;

  private:
    int m_friendSlot = -1;
    Tween m_wobbleTween;
    VtPoint m_hintPoint;
};
