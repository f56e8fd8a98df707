#pragma once
// A walker that can roll rolls down steep slopes, ramming the first opposite unit it
// touches and bouncing back from it.

#include "game/units/State.h"

class UnitCharacter;

class StateMoveRolling : public State<UnitCharacter> {
  public:
    static StateMoveRolling* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    StateMoveRolling() = default;
};
