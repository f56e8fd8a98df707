/*
 * Pins the clamping and the degree-based sine and cosine of the one shared VtMath instance.
 */
#include "engine/platform/system/VtMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(VtMath, ClampLetsTheMaximumWinWhenBoundsCross)
{
    const VtMath* math = VtMath::GetInstance();
    EXPECT_EQ(math, VtMath::GetInstance());
    struct Case {
        double value, minimum, maximum, expected;
    };
    // The fourth case has crossed bounds: 5 is raised to the minimum 10 and then cut to the
    // maximum 0. Applying the maximum first would give 10.
    const Case cases[] = {{5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {5, 10, 0, 0}, {-5, 10, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, math->Clamp(c.value, c.minimum, c.maximum)) << c.value << " " << c.minimum;
}

TEST(VtMath, TrigonometryUsesTheEnginesShortPi)
{
    const VtMath* math = VtMath::GetInstance();
    // With pi taken as 3.14159, 90 degrees become 1.570795 radians, just short of a quarter turn.
    EXPECT_DOUBLE_EQ(std::sin(1.570795), math->Sin(90));
    EXPECT_LT(math->Sin(90), 1.0);
    EXPECT_DOUBLE_EQ(std::cos(3.14159), math->Cos(180));
    EXPECT_NE(0.0, math->Sin(180)); // not the exact pi
}

} // namespace
