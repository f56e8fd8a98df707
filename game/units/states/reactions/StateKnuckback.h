#pragma once
// A character pushed toward +x by a projectile: the push stops at the knock-back tween's x
// and lasts as long as the tween; then the character goes back to its previous state.

#include "game/units/State.h"

class UnitCharacter;

class StateKnuckback : public State<UnitCharacter> {
  public:
    static StateKnuckback* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    StateKnuckback() = default;
};
