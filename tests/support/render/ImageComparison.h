#pragma once
// Compares two RGBA pictures channel by channel within a tolerance. On a mismatch it
// writes "<test>-actual.png" and "<test>-expected.png" to $GLIMMERFOLK_TEST_OUTPUT for a
// reviewer and returns a failure naming the first differing pixel.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace testsupport {

::testing::AssertionResult ImagesMatch(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected,
                                       int width, int height, int tolerance);

} // namespace testsupport
