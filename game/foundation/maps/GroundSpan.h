#pragma once
// An x range of the ground line and the first and last ground points inside it.

#include <cstdint>

struct GroundSpan {
    float startX = 0.0f;
    float endX = 0.0f;
    int32_t firstPoint = 0;
    int32_t lastPoint = 0;
};
