#pragma once
// Shooting, by the hero and by walkers with attack type 1: wait out the cool-down, wind up,
// fire (projectiles, or an instant hit for ids 7 and 19), and again; back to the home state
// when no target is left. Ids 7 and 19 keep striking flyers with a second pose.

#include "game/units/State.h"

class UnitCharacter;
class UnitBasic;

class StateAttackLong : public State<UnitCharacter> {
  public:
    static StateAttackLong* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

    // One shot at `target`.
    static void Fire(UnitCharacter* unit, UnitBasic* target);

  private:
    // The animation rows of its poses.
    enum Pose { kCooling = 0, kWindUp = 2, kRelease = 3, kFlyerStrike = 4 };

    StateAttackLong() = default;

    static void Release(UnitCharacter* unit);
    static void StrikeFlyer(UnitCharacter* unit);
    // An instant hit of ids 7 and 19 with its effect and sound.
    static void HitAtOnce(UnitCharacter* unit, UnitBasic* target, int attackKind);
};
