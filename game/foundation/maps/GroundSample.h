#pragma once
// A ground point picked about every quarter screen, for quick lookups by x.

#include <cstdint>

struct GroundSample {
    int32_t pointIndex = 0;
    double x = 0.0;
    double y = 0.0;
};
