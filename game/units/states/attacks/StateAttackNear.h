#pragma once
// Close combat of walkers with attack type 0: wait out the cool-down, wind up, strike once
// (a smash for ids 3 and 15, a single hit, or an area swing), and again; back to walking
// when no target is left, but never in the middle of a strike.

#include "game/units/State.h"

class UnitCharacter;
class UnitBasic;

class StateAttackNear : public State<UnitCharacter> {
  public:
    static StateAttackNear* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    // The animation rows of its poses.
    enum Pose { kCooling = 0, kWindUp = 2, kStrike = 3, kSecondStrike = 4 };

    StateAttackNear() = default;

    static void WaitForCooldown(UnitCharacter* unit, const UnitBasic* target);
    static void WindUp(UnitCharacter* unit, const UnitBasic* target);
    static void Strike(UnitCharacter* unit, UnitBasic* target);
    static void Hit(UnitCharacter* unit, UnitBasic* target);
};
