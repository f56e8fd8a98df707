#pragma once
// Allied walkers after a victory: colliding with the ground only, they hop in random
// directions, at most every 0.45 s and only while grounded. Flyers fly on.

#include "game/units/State.h"

class UnitCharacter;

class StateStageClear : public State<UnitCharacter> {
  public:
    static StateStageClear* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    StateStageClear() = default;
};
