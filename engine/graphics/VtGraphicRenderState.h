#pragma once
// One level of the render-state stack: transforms, colour, clip rectangle and switches.
// Plain data, copied whole by the state stack.

#include "engine/platform/system/VtRect.h"

#include <cstdint>

struct VtGraphicRenderState {
    int32_t absoluteColor = 0;
    // Incremented by every push before the state is saved; never decremented.
    int32_t pushCount = 0;
    double red = 1.0;
    double green = 1.0;
    double blue = 1.0;
    double alpha = 1.0;
    double rotateX = 0.0;
    double rotateY = 0.0;
    double rotateZ = 0.0;
    double rotateCenterX = 0.0;
    double rotateCenterY = 0.0;
    double scaleCenterX = 0.0;
    double scaleCenterY = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    VtRect clipRect;
    double translateX = 0.0;
    double translateY = 0.0;
    int32_t lighting = 0;
    double lightRed = 1.0;
    double lightGreen = 1.0;
    double lightBlue = 1.0;
    // 1 linear, anything else nearest.
    uint8_t filter = 1;
    uint8_t additiveBlend = 0;
    uint8_t xorLogicOp = 0;
};
