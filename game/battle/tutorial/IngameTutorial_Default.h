#pragma once
// The other early stages' tutorial: the two warnings alone.

#include "game/battle/tutorial/IngameTutorial.h"

class IngameTutorial_Default : public IngameTutorial {
  public:
    using IngameTutorial::IngameTutorial;

  protected:
    void Step() override { UpdateWarnings(); }
    void Paint() override { DrawWarnings(); }
};
