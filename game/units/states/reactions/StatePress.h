#pragma once
// A character squashed under the summoned stone: pinned and pulsing for 4 s, then back to
// walking or flying; a pressed unit that dies goes to its death state.

#include "game/units/State.h"

class UnitCharacter;

class StatePress : public State<UnitCharacter> {
  public:
    static StatePress* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    StatePress() = default;
};
