/*
 * Holds two doubles and applies each operation to both axes alike; equality is exact, with no
 * tolerance for rounding.
 */
#pragma once
// A position or size in logical units, by value.

struct VtPoint {
    double x = 0.0;
    double y = 0.0;

    static VtPoint Make(double x, double y) { return VtPoint{x, y}; }
    void Set(double nx, double ny)
    {
        x = nx;
        y = ny;
    }
    bool operator==(const VtPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const VtPoint& o) const { return !(*this == o); }
    // The number is added to both axes: (1, 2) + 3 is (4, 5).
    VtPoint operator+(int n) const { return VtPoint{x + n, y + n}; }
    VtPoint& operator+=(double d)
    {
        x += d;
        y += d;
        return *this;
    }
    VtPoint& operator+=(const VtPoint& d)
    {
        x += d.x;
        y += d.y;
        return *this;
    }
    // The division is done in double, so (5, 3) / 2 is (2.5, 1.5).
    VtPoint operator/(int n) const { return VtPoint{x / n, y / n}; }
    VtPoint& operator*=(double k)
    {
        x *= k;
        y *= k;
        return *this;
    }
};
