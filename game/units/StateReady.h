#pragma once
// The idle state: the character stands and plays its idle motion. In this form it changes
// nothing of the character.

#include "game/units/State.h"

class UnitCharacter;

class StateReady : public State<UnitCharacter> {
  public:
    static StateReady* Instance();

    void Enter(UnitCharacter* /*owner*/) override {}
    void Execute(UnitCharacter* /*owner*/) override {}
    void Exit(UnitCharacter* /*owner*/) override {}

  private:
    StateReady() = default;
};
