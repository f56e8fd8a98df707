#pragma once
// A flyer dropping its load on its target: the same wind-up, shot and cool-down as the
// hovering throw.

#include "game/units/states/attacks/StateAttackFlyThrow.h"

class StateAttackDrop : public StateAttackFlyThrow {
  public:
    static StateAttackDrop* Instance()
    {
        static StateAttackDrop instance;
        return &instance;
    }

  private:
    StateAttackDrop() = default;
};
