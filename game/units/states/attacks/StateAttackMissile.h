#pragma once
// The missile volley of walkers with attack type 3: five missiles on level ground, one
// dropped straight on a slope; the cool-down counts from the end of the release.

#include "game/units/State.h"

class UnitCharacter;
class UnitBasic;

class StateAttackMissile : public State<UnitCharacter> {
  public:
    static StateAttackMissile* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    // The animation rows of its poses.
    enum Pose { kCooling = 0, kWindUp = 2, kRelease = 3 };

    StateAttackMissile() = default;

    static void Launch(UnitCharacter* unit, UnitBasic* target);
};
