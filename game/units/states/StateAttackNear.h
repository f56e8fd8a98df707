#pragma once
// Close combat of walkers with attack type 0. In this form the unit goes straight back to its
// home state: the hero stands ready, flyers fly, walkers walk.

#include "game/units/State.h"
#include "game/units/states/StateCommon.h"

class UnitCharacter;

class StateAttackNear : public State<UnitCharacter> {
  public:
    static StateAttackNear* Instance()
    {
        static StateAttackNear instance;
        return &instance;
    }

    void Enter(UnitCharacter* /*unit*/) override {}
    void Execute(UnitCharacter* unit) override { StateCommon::ReturnHome(unit); }
    void Exit(UnitCharacter* /*unit*/) override {}

  private:
    StateAttackNear() = default;
};
