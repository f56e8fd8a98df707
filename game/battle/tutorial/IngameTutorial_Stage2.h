#pragma once
// The second battle's tutorial: summoning army units. In this form it does nothing.

#include "game/battle/tutorial/IngameTutorial.h"

class IngameTutorial_Stage2 : public IngameTutorial {
  public:
    using IngameTutorial::IngameTutorial;
};
