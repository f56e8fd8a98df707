#pragma once
// One falling symbol of a rain: where it is and how it turns, each as a tween.

#include "game/foundation/ui/Tween.h"

#include <cstdint>

struct RainDrop {
    // 0 or 1.
    int32_t symbolIndex = 0;
    Tween position;
    // x and y rotations in degrees.
    Tween spin;
};
