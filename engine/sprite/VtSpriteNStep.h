#pragma once
// One timed frame of an animation.

#include "engine/platform/system/VtPoint.h"

#include <cstdint>

struct VtSpriteNFrame;

struct VtSpriteNStep {
    int32_t index = 0;
    // Degrees, added to the draw angle.
    float rotation = 0.0f;
    float alpha = 0.0f;
    int32_t duration = 0;
    uint8_t flipLeftRight = 0;
    uint8_t flipTopBottom = 0;
    VtPoint offset;
    // Null when the step names no frame of the set.
    VtSpriteNFrame* frame = nullptr;
};
