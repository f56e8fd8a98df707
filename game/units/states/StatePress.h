#pragma once
// A character squashed under the summoned stone. In this form the unit goes straight back to its
// home state: the hero stands ready, flyers fly, walkers walk.

#include "game/units/State.h"
#include "game/units/states/StateCommon.h"

class UnitCharacter;

class StatePress : public State<UnitCharacter> {
  public:
    static StatePress* Instance()
    {
        static StatePress instance;
        return &instance;
    }

    void Enter(UnitCharacter* /*unit*/) override {}
    void Execute(UnitCharacter* unit) override { StateCommon::ReturnHome(unit); }
    void Exit(UnitCharacter* /*unit*/) override {}

  private:
    StatePress() = default;
};
