#pragma once
// A friend's supporter arriving from above: it sinks slowly until it lands (walkers) or
// reaches the hero's height (flyers).

#include "game/units/State.h"

class UnitCharacter;

class StateSupporting : public State<UnitCharacter> {
  public:
    static StateSupporting* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    StateSupporting() = default;
};
