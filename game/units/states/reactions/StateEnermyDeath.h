#pragma once
// The death of an enemy: its rewards drop on the first update; it falls straight down and
// fades on landing or after 3.5 s (a flyer stays visible 0.7 s longer); then its alive flag
// clears and the scene removes it.

#include "game/units/State.h"

class UnitCharacter;

class StateEnermyDeath : public State<UnitCharacter> {
  public:
    static StateEnermyDeath* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    StateEnermyDeath() = default;
};
