#pragma once
// The shooting of the hero and of walkers with attack type 1. In this form the unit goes straight back to its
// home state: the hero stands ready, flyers fly, walkers walk.

#include "game/units/State.h"
#include "game/units/states/StateCommon.h"

class UnitCharacter;

class StateAttackLong : public State<UnitCharacter> {
  public:
    static StateAttackLong* Instance()
    {
        static StateAttackLong instance;
        return &instance;
    }

    void Enter(UnitCharacter* /*unit*/) override {}
    void Execute(UnitCharacter* unit) override { StateCommon::ReturnHome(unit); }
    void Exit(UnitCharacter* /*unit*/) override {}

  private:
    StateAttackLong() = default;
};
