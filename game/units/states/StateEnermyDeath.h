#pragma once
// The death of an enemy, with its rewards. In this form the unit leaves the battle at once: its
// alive flag clears and the scene removes it.

#include "game/units/State.h"
#include "game/units/UnitCharacter.h"

class StateEnermyDeath : public State<UnitCharacter> {
  public:
    static StateEnermyDeath* Instance()
    {
        static StateEnermyDeath instance;
        return &instance;
    }

    void Enter(UnitCharacter* unit) override { unit->SetAlive(false); }
    void Execute(UnitCharacter* /*unit*/) override {}
    void Exit(UnitCharacter* /*unit*/) override {}

  private:
    StateEnermyDeath() = default;
};
