#pragma once
// A character thrown up spinning by the storm. In this form the unit goes straight back to its
// home state: the hero stands ready, flyers fly, walkers walk.

#include "game/units/State.h"
#include "game/units/states/StateCommon.h"

class UnitCharacter;

class StateStormApply : public State<UnitCharacter> {
  public:
    static StateStormApply* Instance()
    {
        static StateStormApply instance;
        return &instance;
    }

    void Enter(UnitCharacter* /*unit*/) override {}
    void Execute(UnitCharacter* unit) override { StateCommon::ReturnHome(unit); }
    void Exit(UnitCharacter* /*unit*/) override {}

  private:
    StateStormApply() = default;
};
