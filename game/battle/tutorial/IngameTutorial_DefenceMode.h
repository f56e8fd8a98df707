#pragma once
// The tutorial of the first defence battle. In this form it does nothing.

#include "game/battle/tutorial/IngameTutorial.h"

class IngameTutorial_DefenceMode : public IngameTutorial {
  public:
    using IngameTutorial::IngameTutorial;
};
