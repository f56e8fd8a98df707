/*
 * Recovers the alpha of a drawn box from its blended colour and checks a frame-by-frame list of
 * alphas against the expected pulse. BlendShare handles one pixel at a time, while ExpectPulse
 * needs the whole list, indexed by frame, and reports through gtest.
 */
#include "tests/support/render/PulseCheck.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstdlib>

namespace testsupport {
namespace {

constexpr double kTolerance = 0.03;

double Lowest(const std::vector<double>& alphas, size_t first, size_t last)
{
    return *std::min_element(alphas.begin() + static_cast<long>(first), alphas.begin() + static_cast<long>(last));
}

double Highest(const std::vector<double>& alphas, size_t first, size_t last)
{
    return *std::max_element(alphas.begin() + static_cast<long>(first), alphas.begin() + static_cast<long>(last));
}

} // namespace

void ExpectPulse(const std::vector<double>& alphas)
{
    // Fatal, because the checks below read as far as index 99; it leaves only this function, not
    // the calling test.
    ASSERT_GE(alphas.size(), 100u);
    EXPECT_NEAR(1.0, alphas[0], kTolerance) << "full at the start";
    for (size_t frame = 1; frame < 30; ++frame)
        EXPECT_LE(alphas[frame], alphas[frame - 1] + 0.01) << "falling, frame " << frame;
    EXPECT_LT(alphas[29], alphas[0] - 0.5);
    EXPECT_NEAR(0.65, alphas[15], 0.04) << "linear: halfway after a quarter second";
    // The range is half-open: frames 28 to 33, around the turn at frame 30.
    EXPECT_NEAR(0.3, Lowest(alphas, 28, 34), kTolerance) << "down to 0.3 after half a second";
    EXPECT_NEAR(1.0, Highest(alphas, 58, 66), kTolerance) << "back to 1.0 after a second";
    EXPECT_GT(Lowest(alphas, 0, 100), 0.3 - kTolerance) << "never below 0.3";
    EXPECT_NEAR(0.3, Lowest(alphas, 88, 100), kTolerance) << "and down again";
}

double BlendShare(const Rgba& seen, BoxColor over, BoxColor under)
{
    const int seenChannels[3] = {seen.r, seen.g, seen.b};
    const int overChannels[3] = {over.r, over.g, over.b};
    const int underChannels[3] = {under.r, under.g, under.b};
    int widest = 0;
    for (int c = 1; c < 3; ++c) {
        // The widest channel loses least to 8-bit rounding. The colours must differ somewhere, or
        // the divisor is zero. With over 200, under 0 and seen 130, the share is 0.65.
        if (std::abs(overChannels[c] - underChannels[c]) > std::abs(overChannels[widest] - underChannels[widest]))
            widest = c;
    }
    return static_cast<double>(seenChannels[widest] - underChannels[widest]) /
           (overChannels[widest] - underChannels[widest]);
}

} // namespace testsupport
