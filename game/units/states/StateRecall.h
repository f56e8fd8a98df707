#pragma once
// An allied unit called back: teleported to the hero, then walking or flying. The hero
// itself stands ready; without a hero the unit walks or flies where it is.

#include "game/units/State.h"

class UnitCharacter;

class StateRecall : public State<UnitCharacter> {
  public:
    static StateRecall* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    StateRecall() = default;
};
