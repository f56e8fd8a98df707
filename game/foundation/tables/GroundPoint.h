#pragma once
// A point of the ground line, in pixels.

struct GroundPoint {
    double x = 0.0;
    double y = 0.0;
};
