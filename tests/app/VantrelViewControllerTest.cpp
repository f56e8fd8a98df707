/*
 * Checks that CorvaPopEventCode swaps 0 with 1, 2 with 3 and 4 with 5, and answers -1 otherwise.
 */
#include "app/VantrelViewController.h"

#include <gtest/gtest.h>

namespace {

TEST(CorvaPop, SwapsTheCodesInPairsAndPassesNothingElse)
{
    const int table[][2] = {{0, 1}, {1, 0}, {2, 3}, {3, 2}, {4, 5}, {5, 4}, {6, -1}, {-1, -1}, {1000, -1}};
    for (const auto& row : table)
        EXPECT_EQ(row[1], VantrelViewController::CorvaPopEventCode(row[0])) << row[0];
}

} // namespace
