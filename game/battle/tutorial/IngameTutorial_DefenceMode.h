#pragma once
// The first defence battle's tutorial: a fixed instruction panel, and the base warning
// (no enemy gets behind the hero in a defence battle).

#include "game/battle/tutorial/IngameTutorial.h"

class IngameTutorial_DefenceMode : public IngameTutorial {
  public:
    using IngameTutorial::IngameTutorial;

  protected:
    void Step() override { UpdateWarnings(); }
    void Paint() override;
};
