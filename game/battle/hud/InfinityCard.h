#pragma once
// One card of the infinity row: an army unit or a hero skill the player owns, with its place
// in the row (x) and its turn about the x axis in degrees (y) as it drops in.

#include "game/foundation/ui/Tween.h"

struct InfinityCard {
    enum Kind { kArmy = 0, kSkill = 1 };

    // Cleared when the card is tapped; the next step spends it.
    bool active = true;
    int kind = kArmy;
    // Army index 0-11 or skill id 0-10.
    int id = 0;
    Tween tween;
};
