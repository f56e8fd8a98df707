#pragma once
// The tutorial of friend support. In this form it does nothing.

#include "game/battle/tutorial/IngameTutorial.h"

class IngameTutorial_Support : public IngameTutorial {
  public:
    using IngameTutorial::IngameTutorial;
};
