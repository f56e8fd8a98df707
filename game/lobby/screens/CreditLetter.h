#pragma once
// One flying letter of the credits block on screen: its character, its line's type, where it
// came from and where it rests, and its position and spin (x, degrees) tweens.

#include "engine/platform/system/VtPoint.h"
#include "game/foundation/ui/Tween.h"

struct CreditLetter {
    int character = 0;
    int lineType = 0;
    VtPoint start;
    VtPoint textPoint;
    Tween position;
    Tween spin;
};
