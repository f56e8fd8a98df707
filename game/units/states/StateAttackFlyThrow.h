#pragma once
// A hovering flyer throwing at its target. In this form the unit goes straight back to its
// home state: the hero stands ready, flyers fly, walkers walk.

#include "game/units/State.h"
#include "game/units/states/StateCommon.h"

class UnitCharacter;

class StateAttackFlyThrow : public State<UnitCharacter> {
  public:
    static StateAttackFlyThrow* Instance()
    {
        static StateAttackFlyThrow instance;
        return &instance;
    }

    void Enter(UnitCharacter* /*unit*/) override {}
    void Execute(UnitCharacter* unit) override { StateCommon::ReturnHome(unit); }
    void Exit(UnitCharacter* /*unit*/) override {}

  private:
    StateAttackFlyThrow() = default;
};
