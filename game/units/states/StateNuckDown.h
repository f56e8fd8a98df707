#pragma once
// A survivor of an area smash, knocked back and up. In this form the unit goes straight back to its
// home state: the hero stands ready, flyers fly, walkers walk.

#include "game/units/State.h"
#include "game/units/states/StateCommon.h"

class UnitCharacter;

class StateNuckDown : public State<UnitCharacter> {
  public:
    static StateNuckDown* Instance()
    {
        static StateNuckDown instance;
        return &instance;
    }

    void Enter(UnitCharacter* /*unit*/) override {}
    void Execute(UnitCharacter* unit) override { StateCommon::ReturnHome(unit); }
    void Exit(UnitCharacter* /*unit*/) override {}

  private:
    StateNuckDown() = default;
};
