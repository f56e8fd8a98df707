#pragma once
// A point of the ground line, in pixels.

struct GroundPoint {
    // Closer than this (0.005 m at 32 pixels per metre), two points are one to the physics.
    static constexpr double kLeastSpacing = 0.16;

    double x = 0.0;
    double y = 0.0;

    bool IsApartFrom(const GroundPoint& other) const
    {
        const double dx = x - other.x;
        const double dy = y - other.y;
        return dx * dx + dy * dy > kLeastSpacing * kLeastSpacing;
    }
};
