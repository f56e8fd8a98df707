#pragma once
// Character 0 on a steep climb: it climbs and throws at enemy walkers ahead.

#include "game/units/State.h"

class UnitCharacter;

class StateSquirrelSpecial : public State<UnitCharacter> {
  public:
    static StateSquirrelSpecial* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    StateSquirrelSpecial() = default;
};
