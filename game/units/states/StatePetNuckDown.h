#pragma once
// A survivor of the pet's knock-down, knocked back and up. In this form the unit goes straight back to its
// home state: the hero stands ready, flyers fly, walkers walk.

#include "game/units/State.h"
#include "game/units/states/StateCommon.h"

class UnitCharacter;

class StatePetNuckDown : public State<UnitCharacter> {
  public:
    static StatePetNuckDown* Instance()
    {
        static StatePetNuckDown instance;
        return &instance;
    }

    void Enter(UnitCharacter* /*unit*/) override {}
    void Execute(UnitCharacter* unit) override { StateCommon::ReturnHome(unit); }
    void Exit(UnitCharacter* /*unit*/) override {}

  private:
    StatePetNuckDown() = default;
};
