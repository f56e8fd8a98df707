#pragma once
// The global state of every character: a walker that falls below the map is put back
// on its side's base (or at y = 5 m) and walks again.

#include "game/units/State.h"

class UnitCharacter;

class StateGlobal : public State<UnitCharacter> {
  public:
    static StateGlobal* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    StateGlobal() = default;
};
