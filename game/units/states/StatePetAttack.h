#pragma once
// The close, area and breath attacks of the hero in pet form. In this form the unit goes straight back to its
// home state: the hero stands ready, flyers fly, walkers walk.

#include "game/units/State.h"
#include "game/units/states/StateCommon.h"

class UnitCharacter;

class StatePetAttack : public State<UnitCharacter> {
  public:
    static StatePetAttack* Instance()
    {
        static StatePetAttack instance;
        return &instance;
    }

    void Enter(UnitCharacter* /*unit*/) override {}
    void Execute(UnitCharacter* unit) override { StateCommon::ReturnHome(unit); }
    void Exit(UnitCharacter* /*unit*/) override {}

  private:
    StatePetAttack() = default;
};
