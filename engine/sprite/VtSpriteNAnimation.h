#pragma once
// An animation: timed steps; the total is the sum of their durations in milliseconds.

#include "engine/sprite/VtSpriteNStep.h"

#include <cstdint>
#include <string>
#include <vector>

struct VtSpriteNAnimation {
    std::string name;
    std::vector<VtSpriteNStep> steps;
    int32_t totalDuration = 0;
    bool repeat = false;
    bool reverse = false;
};
