#pragma once
// A hovering flyer throwing at its target: wind-up, one shot of set 121, cool-down.

#include "game/units/states/attacks/StateFlyerAttack.h"

class StateAttackFlyThrow : public StateFlyerAttack {
  public:
    static StateAttackFlyThrow* Instance();

  protected:
    StateAttackFlyThrow() = default;

  private:
    void Strike(UnitCharacter* unit, UnitBasic* target) override;
    void Recover(UnitCharacter* unit) override;
};
