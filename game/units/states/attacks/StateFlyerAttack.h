#pragma once
// What a hovering flyer's attacks share: the flyer follows its movement tween, waits out the
// cool-down and aims (animation 0), winds up (2) or flies on when the target is lost, and
// strikes at the end of the wind-up (3); the poses from the strike on are each attack's own.

#include "game/units/State.h"

class UnitBasic;
class UnitCharacter;

class StateFlyerAttack : public State<UnitCharacter> {
  public:
    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  protected:
    enum Pose { kCooling = 0, kWindUp = 2, kStrike = 3 };

    StateFlyerAttack() = default;

    // At the end of the wind-up, in the strike pose.
    virtual void Strike(UnitCharacter* unit, UnitBasic* target) = 0;
    // Every frame in a pose other than the cool-down and the wind-up.
    virtual void Recover(UnitCharacter* unit) = 0;
};
