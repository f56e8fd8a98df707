#pragma once
// A hovering flyer throwing at its target: wind-up, one shot of set 121, cool-down.

#include "game/units/State.h"

class UnitCharacter;

class StateAttackFlyThrow : public State<UnitCharacter> {
  public:
    static StateAttackFlyThrow* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  protected:
    StateAttackFlyThrow() = default;
};
