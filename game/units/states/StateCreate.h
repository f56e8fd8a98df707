#pragma once
// A character's first state: flyers and bosses slide in on the movement tween, walkers
// wait for the slide time; then they fly or walk.

#include "game/units/State.h"

class UnitCharacter;

class StateCreate : public State<UnitCharacter> {
  public:
    static StateCreate* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    StateCreate() = default;
};
