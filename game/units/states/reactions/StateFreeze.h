#pragma once
// A slowed character standing in water: frozen asleep, its animation held, until the slow
// ends and it enters again through StateCreate; dead, it dies.

#include "game/units/State.h"

class UnitCharacter;

class StateFreeze : public State<UnitCharacter> {
  public:
    static StateFreeze* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    StateFreeze() = default;
};
