#pragma once
// The missile volley of walkers with attack type 3. In this form the unit goes straight back to its
// home state: the hero stands ready, flyers fly, walkers walk.

#include "game/units/State.h"
#include "game/units/states/StateCommon.h"

class UnitCharacter;

class StateAttackMissile : public State<UnitCharacter> {
  public:
    static StateAttackMissile* Instance()
    {
        static StateAttackMissile instance;
        return &instance;
    }

    void Enter(UnitCharacter* /*unit*/) override {}
    void Execute(UnitCharacter* unit) override { StateCommon::ReturnHome(unit); }
    void Exit(UnitCharacter* /*unit*/) override {}

  private:
    StateAttackMissile() = default;
};
