#pragma once
// The first battle's tutorial: walking, the first enemies and the base. In this form it does nothing.

#include "game/battle/tutorial/IngameTutorial.h"

class IngameTutorial_Stage1 : public IngameTutorial {
  public:
    using IngameTutorial::IngameTutorial;
};
