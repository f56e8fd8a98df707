#pragma once
// A flyer's dive: it hovers and aims, dives at its target along a quadratic path, hitting
// each opposite unit it touches once, and rises back to its hover point.

#include "game/units/State.h"

class UnitCharacter;

class StateAttackDive : public State<UnitCharacter> {
  public:
    static StateAttackDive* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    StateAttackDive() = default;
};
