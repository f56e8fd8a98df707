#pragma once
// An enemy dropped in from above: it sinks slowly until it lands; flyers fly at once.

#include "game/units/State.h"

class UnitCharacter;

class StateDrop : public State<UnitCharacter> {
  public:
    static StateDrop* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    StateDrop() = default;
};
