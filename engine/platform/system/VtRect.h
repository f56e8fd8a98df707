#pragma once
// A rectangle in logical units, top-left origin, y down. Edges cover whole units:
// x .. x + width - 1 and y .. y + height - 1 (the hit test of every button).

#include "engine/platform/system/VtPoint.h"

struct VtRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    static VtRect Make(double x, double y, double width, double height) { return VtRect{x, y, width, height}; }
    void Set(double nx, double ny, double nw, double nh)
    {
        x = nx;
        y = ny;
        width = nw;
        height = nh;
    }
    void Move(double dx, double dy)
    {
        x += dx;
        y += dy;
    }

    static bool IsPointInside(const VtRect& r, const VtPoint& p)
    {
        return r.x <= p.x && p.x <= r.x + r.width - 1 && r.y <= p.y && p.y <= r.y + r.height - 1;
    }
    // Edges included on all four sides (x .. x + width, y .. y + height).
    static bool IsPointOnOrInside(const VtRect& r, const VtPoint& p)
    {
        return r.x <= p.x && p.x <= r.x + r.width && r.y <= p.y && p.y <= r.y + r.height;
    }
    // Edges excluded on all four sides.
    static bool IsPointStrictlyInside(const VtRect& r, const VtPoint& p)
    {
        return r.x < p.x && p.x < r.x + r.width && r.y < p.y && p.y < r.y + r.height;
    }
    // Left and top edges included, right and bottom excluded (x .. before x + width).
    static bool IsPointInsideHalfOpen(const VtRect& r, const VtPoint& p)
    {
        return r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height;
    }
    static bool IsOverlapping(const VtRect& a, const VtRect& b)
    {
        return a.x <= b.x + b.width - 1 && a.x + a.width - 1 >= b.x && a.y <= b.y + b.height - 1 &&
               a.y + a.height - 1 >= b.y;
    }
};
