#pragma once
// A survivor of the pet's knock-down: pushed less high than by an area smash, and it
// recovers on touching ground after 0.55 s.

#include "game/units/states/reactions/StateNuckDown.h"

class StatePetNuckDown : public StateNuckDown {
  public:
    static StatePetNuckDown* Instance();

  private:
    StatePetNuckDown();
};
