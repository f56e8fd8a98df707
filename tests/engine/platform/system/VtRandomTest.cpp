/*
 * Checks the random generator by fixed outputs for given seeds, and its range and percent helpers
 * by drawing many values. The generator keeps one state shared by all callers, so each test seeds
 * it before drawing, which also makes every run repeat the same numbers.
 */
#include "engine/platform/system/VtRandom.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Each call carries on from where the shared state stands, so comparing two sequences needs a new
// seed before each.
std::vector<uint32_t> Draw(int count)
{
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(VtRandom::Next());
    return out;
}

TEST(Random, SeedOneGivesThePinnedOutputs)
{
    // From a separate implementation of the generator, all three parameters 0; with the
    // published parameters that implementation reproduces the published check values.
    VtRandom::Initialize(1);
    EXPECT_EQ((std::vector<uint32_t>{1604930872u, 1643955479u, 1857048859u, 192927567u, 3800340839u}), Draw(5));
}

TEST(Random, SameSeedRepeatsAndOtherSeedsDiffer)
{
    VtRandom::Initialize(12345);
    std::vector<uint32_t> first = Draw(20);
    VtRandom::Initialize(12345);
    EXPECT_EQ(first, Draw(20));
    VtRandom::Initialize(12346);
    EXPECT_NE(first, Draw(20));
}

TEST(Random, SeedZeroStillProducesNumbers)
{
    VtRandom::Initialize(0);
    EXPECT_EQ((std::vector<uint32_t>{1895301861u, 1624449521u, 1884589402u, 843959963u}), Draw(4));
}

TEST(Random, RangeStaysInsideItsHalfOpenBounds)
{
    struct Case {
        int a, b, lo, hi; // expected lo <= value <= hi
    };
    // The upper bound is left out and the order of the bounds doesn't matter: 7,3 and 3,7 both
    // give 3 to 6. Equal bounds give that bound itself.
    const Case cases[] = {{5, 5, 5, 5}, {7, 3, 3, 6}, {3, 7, 3, 6}, {-4, 4, -4, 3}, {0, 1, 0, 0}};
    VtRandom::Initialize(7);
    for (const Case& c : cases) {
        // One flag for each possible value, indexed from the lowest: for -4 to 3 there are eight
        // flags, and -4 uses flag 0.
        std::vector<bool> seen(static_cast<size_t>(c.hi - c.lo + 1), false);
        // The widest case has eight values, so 400 draws leave a negligible chance of not meeting
        // one of them.
        for (int i = 0; i < 400; ++i) {
            int value = VtRandom::Range(c.a, c.b);
            ASSERT_GE(value, c.lo) << c.a << "," << c.b;
            ASSERT_LE(value, c.hi) << c.a << "," << c.b;
            seen[static_cast<size_t>(value - c.lo)] = true;
        }
        for (size_t v = 0; v < seen.size(); ++v)
            EXPECT_TRUE(seen[v]) << "Range(" << c.a << "," << c.b << ") never gave " << c.lo + static_cast<int>(v);
    }
}

TEST(Random, SingleArgumentRangeStartsAtZero)
{
    VtRandom::Initialize(3);
    for (int i = 0; i < 200; ++i) {
        int value = VtRandom::Range(10);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 10);
    }
    // No value lies between 0 and an upper bound of 0, so this edge case has a fixed answer.
    EXPECT_EQ(0, VtRandom::Range(0));
}

TEST(Random, PercentCoversZeroToNinetyNine)
{
    VtRandom::Initialize(99);
    // Both start outside 0 to 99, so the first draw replaces them.
    int lowest = 100, highest = -1;
    for (int i = 0; i < 5000; ++i) {
        int value = VtRandom::Percent();
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_EQ(0, lowest);
    EXPECT_EQ(99, highest);
}

} // namespace
