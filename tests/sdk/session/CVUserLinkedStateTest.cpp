/*
 * Checks the one-line description of CVUserLinkedState, first with its default values and then
 * with its count, key and two flags set.
 */
#include "sdk/session/CVUserLinkedState.h"

#include <gtest/gtest.h>

namespace {

TEST(CVUserLinkedState, DescribesItsCountKeyAndFlags)
{
    CVUserLinkedState state;
    EXPECT_EQ("<CVUserLinkedState : buddyCount(0), userKey(), isEmailIdSetting(NO), isFacebookIdSetting(NO), "
              "isMobileNumberSetting(NO)>",
              state.description());
    // A negative count is printed as it stands, not clamped to 0.
    state.setBuddyCount(-3);
    state.setCn("1001");
    state.setIsEmailIdSetting(true);
    state.setIsMobileNumberSetting(true);
    EXPECT_EQ("<CVUserLinkedState : buddyCount(-3), userKey(1001), isEmailIdSetting(YES), isFacebookIdSetting(NO), "
              "isMobileNumberSetting(YES)>",
              state.description());
}

} // namespace
