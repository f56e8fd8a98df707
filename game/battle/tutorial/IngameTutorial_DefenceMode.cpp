/*
 * Draws a fixed panel left of the screen's middle, then the warnings.
 */
#include "game/battle/tutorial/IngameTutorial_DefenceMode.h"

namespace {

constexpr int kPanel = 19;

} // namespace

void IngameTutorial_DefenceMode::Paint()
{
    DrawAnimation(kPanel, GetScreen().width / 2 - 90, 70, Now());
    DrawWarnings();
}
