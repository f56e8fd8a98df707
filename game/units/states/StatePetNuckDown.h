#pragma once
// A survivor of the pet's knock-down, knocked back and up: after 0.55 s it recovers on
// touching ground (or dies there); one that never lands stays knocked down.

#include "game/units/State.h"

class UnitCharacter;

class StatePetNuckDown : public State<UnitCharacter> {
  public:
    static StatePetNuckDown* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    StatePetNuckDown() = default;
};
