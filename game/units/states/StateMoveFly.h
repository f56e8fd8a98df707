#pragma once
// Flying at cruising height, wrapping around the map edges, keeping distance from the
// opposite base and choosing the flying attack of the unit's attack type.

#include "game/units/State.h"

class UnitCharacter;

class StateMoveFly : public State<UnitCharacter> {
  public:
    static StateMoveFly* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    StateMoveFly() = default;
};
