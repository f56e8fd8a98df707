#pragma once
// The tutorial of the hero skills. In this form it does nothing.

#include "game/battle/tutorial/IngameTutorial.h"

class IngameTutorial_Skill : public IngameTutorial {
  public:
    using IngameTutorial::IngameTutorial;
};
