#pragma once
// The hero between walking and standing: it stands ready a second after it came in here
// (at once when walking made this state current without entering it).

#include "game/units/State.h"

class UnitCharacter;

class StateWait : public State<UnitCharacter> {
  public:
    static StateWait* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    StateWait() = default;
};
