#pragma once
// The hero's death. In this form the unit leaves the battle at once: its
// alive flag clears and the scene removes it.

#include "game/units/State.h"
#include "game/units/UnitCharacter.h"

class StateHeroDeath : public State<UnitCharacter> {
  public:
    static StateHeroDeath* Instance()
    {
        static StateHeroDeath instance;
        return &instance;
    }

    void Enter(UnitCharacter* unit) override { unit->SetAlive(false); }
    void Execute(UnitCharacter* /*unit*/) override {}
    void Exit(UnitCharacter* /*unit*/) override {}

  private:
    StateHeroDeath() = default;
};
