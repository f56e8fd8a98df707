#pragma once
// The first battle's tutorial: move right to a marker, back left to another, fight the
// enemies that then come, advance, and destroy the enemy base. Map waves stay off and the
// enemy base cannot be hurt until the lesson reaches the fight; the battle statistics stay
// off until the hero has advanced. Each step shows its panel, popping in on a step change.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/battle/tutorial/IngameTutorial.h"
#include "game/foundation/ui/Tween.h"

class IngameTutorial_Stage1 : public IngameTutorial {
  public:
    enum {
        kStarting = -1,
        kIntro,
        kMoveRight,
        kMoveLeft,
        kReleaseEnemies,
        kFightEnemies,
        kAdvance,
        kDestroyBase,
        kDone
    };

    explicit IngameTutorial_Stage1(SceneGame* scene);

    int GetStep() const { return m_step; }

  protected:
    void Step() override;
    void Paint() override;

  private:
    static constexpr int kEnemyLayer = 1;
    void RunStep(double heroX);
    void SetStep(int step);
    bool EnemiesCleared() const;
    bool EnemyBaseDestroyed() const;
    void ProtectEnemyBase() const;
    // The panel of a step; -1 for none.
    static int PanelOf(int step);

    int m_step = kStarting;
    double m_stepTime = 0.0;
    VtPoint m_goalRight;
    VtPoint m_goalLeft;
    VtPoint m_goalFinal;
    VtRect m_rightHalf;
    VtRect m_leftHalf;
    Tween m_bobTween;
    Tween m_popTween;
};
