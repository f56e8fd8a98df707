#pragma once
// A flyer's dive at its target and the climb back. In this form the unit goes straight back to its
// home state: the hero stands ready, flyers fly, walkers walk.

#include "game/units/State.h"
#include "game/units/states/StateCommon.h"

class UnitCharacter;

class StateAttackDive : public State<UnitCharacter> {
  public:
    static StateAttackDive* Instance()
    {
        static StateAttackDive instance;
        return &instance;
    }

    void Enter(UnitCharacter* /*unit*/) override {}
    void Execute(UnitCharacter* unit) override { StateCommon::ReturnHome(unit); }
    void Exit(UnitCharacter* /*unit*/) override {}

  private:
    StateAttackDive() = default;
};
