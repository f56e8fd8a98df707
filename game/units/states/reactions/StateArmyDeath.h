#pragma once
// The death of an allied soldier or flyer: thrown back, it lands, squashes, stretches
// upward and fades; then its alive flag clears and the scene removes it.

#include "game/units/State.h"

class UnitCharacter;

class StateArmyDeath : public State<UnitCharacter> {
  public:
    static StateArmyDeath* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    StateArmyDeath() = default;
};
