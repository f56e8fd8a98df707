/*
 * Leaves the comparison to port::ui::SameRect and wraps the outcome in an AssertionResult, so that
 * EXPECT_TRUE around the call reports at the caller's line; the message gives the actual frame
 * first, then the expected one.
 */
#pragma once
// A frame check that prints both frames when they differ.

#include "port/ui/views/ViewTypes.h"

#include <gtest/gtest.h>

namespace noticetest {

inline ::testing::AssertionResult SameFrame(const port::ui::Rect& expected, const port::ui::Rect& actual)
{
    if (port::ui::SameRect(expected, actual))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                         << actual.height << ") instead of (" << expected.x << ", " << expected.y
                                         << ", " << expected.width << ", " << expected.height << ")";
}

} // namespace noticetest
