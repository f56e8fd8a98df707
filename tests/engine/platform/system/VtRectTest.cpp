/*
 * Pins the geometry of VtRect and VtPoint, above all what happens on an edge. A rectangle is given
 * as x, y, width and height, and its four point tests differ in which border positions they
 * accept. Overlap follows the whole-unit view, in which a width of 10 starting at 0 covers 0 to 9.
 */
#include "engine/platform/system/VtRect.h"

#include <gtest/gtest.h>

namespace {

// The last accepted coordinate is start plus size minus one. For a size of 10 that is 9, so 9.5 is
// already outside, though it lies left of the edge at 10.
TEST(VtRect, PointInsideCoversWholeUnitsOnly)
{
    const VtRect r = VtRect::Make(0, 0, 10, 10);
    struct Case {
        double x, y;
        bool inside;
    };
    const Case cases[] = {
        {0, 0, true},   {9, 9, true},   {9, 0, true},     {9.5, 0, false},
        {10, 0, false}, {0, 10, false}, {-0.5, 5, false}, {5, 9.01, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, VtRect::IsPointInside(r, VtPoint::Make(c.x, c.y))) << c.x << "," << c.y;
}

TEST(VtRect, PointInsideAMovedRectangle)
{
    VtRect r = VtRect::Make(0, 0, 4, 3);
    // The rectangle now covers x 10 to 13 and y 20 to 22, so 14 and 23 are the first coordinates
    // outside.
    r.Move(10, 20);
    EXPECT_TRUE(VtRect::IsPointInside(r, VtPoint::Make(13, 22)));
    EXPECT_FALSE(VtRect::IsPointInside(r, VtPoint::Make(14, 22)));
    EXPECT_FALSE(VtRect::IsPointInside(r, VtPoint::Make(13, 23)));
    EXPECT_FALSE(VtRect::IsPointInside(r, VtPoint::Make(9, 20)));
}

TEST(VtRect, EdgeTestsDifferOnlyOnTheEdges)
{
    // The right edge lies at 10 + 30 = 40 and the bottom edge at 20 + 40 = 60.
    const VtRect r = VtRect::Make(10, 20, 30, 40);
    struct Case {
        double x, y;
        bool onOrInside, halfOpen, strictly;
    };
    // The left and top edges count for the first two tests, the right and bottom edges for the
    // first alone, and the strict test accepts no edge.
    const Case cases[] = {
        {25, 40, true, true, true},      {10, 40, true, true, false},    {25, 20, true, true, false},
        {40, 40, true, false, false},    {25, 60, true, false, false},   {39.9, 59.9, true, true, true},
        {40.1, 40, false, false, false}, {9.9, 40, false, false, false}, {25, 60.5, false, false, false},
    };
    for (const Case& c : cases) {
        const VtPoint p = VtPoint::Make(c.x, c.y);
        EXPECT_EQ(c.onOrInside, VtRect::IsPointOnOrInside(r, p)) << c.x << "," << c.y;
        EXPECT_EQ(c.halfOpen, VtRect::IsPointInsideHalfOpen(r, p)) << c.x << "," << c.y;
        EXPECT_EQ(c.strictly, VtRect::IsPointStrictlyInside(r, p)) << c.x << "," << c.y;
    }
}

TEST(VtRect, OverlapNeedsASharedUnit)
{
    const VtRect a = VtRect::Make(0, 0, 10, 10);
    struct Case {
        VtRect b;
        bool overlapping;
    };
    // A neighbour starting at 10 touches the edge but shares no unit, while one starting at 9
    // shares unit 9. The one at -9,-9 reaches just the unit 0,0.
    const Case cases[] = {
        {VtRect::Make(10, 0, 10, 10), false},  {VtRect::Make(9, 0, 10, 10), true},
        {VtRect::Make(0, 10, 10, 10), false},  {VtRect::Make(0, 9, 10, 10), true},
        {VtRect::Make(-10, 0, 10, 10), false}, {VtRect::Make(-9, -9, 10, 10), true},
        {VtRect::Make(2, 2, 3, 3), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.overlapping, VtRect::IsOverlapping(a, c.b)) << c.b.x << "," << c.b.y;
        // Swapping the two must not change the answer, including when one lies wholly within the
        // other.
        EXPECT_EQ(c.overlapping, VtRect::IsOverlapping(c.b, a)) << c.b.x << "," << c.b.y;
    }
}

TEST(VtPoint, ArithmeticActsOnBothCoordinates)
{
    VtPoint p = VtPoint::Make(3, 5);
    // Plus and divide return new points and leave p as it was; the compound forms below change it
    // step by step.
    EXPECT_EQ(VtPoint::Make(5, 7), p + 2);
    EXPECT_EQ(VtPoint::Make(1.5, 2.5), p / 2);
    p += 0.5;
    EXPECT_EQ(VtPoint::Make(3.5, 5.5), p);
    p += VtPoint::Make(1, -1);
    EXPECT_EQ(VtPoint::Make(4.5, 4.5), p);
    p *= 2;
    EXPECT_EQ(VtPoint::Make(9, 9), p);
    p.Set(-1, 0);
    // Equality is exact, with no tolerance, so even a difference of 0.0001 counts.
    EXPECT_FALSE(p == VtPoint::Make(-1, 0.0001));
}

} // namespace
