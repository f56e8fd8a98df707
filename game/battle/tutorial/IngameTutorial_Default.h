#pragma once
// The short hints of the other early stages. In this form it does nothing.

#include "game/battle/tutorial/IngameTutorial.h"

class IngameTutorial_Default : public IngameTutorial {
  public:
    using IngameTutorial::IngameTutorial;
};
