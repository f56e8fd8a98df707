#pragma once
// Walking, with slopes, water, the hero's wait delay and the hand-over to the attack state
// of the unit's attack type when a target touches. Walk is the walking step other states
// share.

#include "game/units/State.h"

class UnitCharacter;

class StateMoveWalk : public State<UnitCharacter> {
  public:
    static StateMoveWalk* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

    // One walking step at `multiplier` times the unit's speed.
    static void Walk(UnitCharacter* unit, float multiplier);

  private:
    StateMoveWalk() = default;
};
