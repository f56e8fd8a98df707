#pragma once
// The death of an allied soldier or flyer. In this form the unit leaves the battle at once: its
// alive flag clears and the scene removes it.

#include "game/units/State.h"
#include "game/units/UnitCharacter.h"

class StateArmyDeath : public State<UnitCharacter> {
  public:
    static StateArmyDeath* Instance()
    {
        static StateArmyDeath instance;
        return &instance;
    }

    void Enter(UnitCharacter* unit) override { unit->SetAlive(false); }
    void Execute(UnitCharacter* /*unit*/) override {}
    void Exit(UnitCharacter* /*unit*/) override {}

  private:
    StateArmyDeath() = default;
};
