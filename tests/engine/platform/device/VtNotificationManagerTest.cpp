/*
 * Checks push tokens and local notifications through the manager singleton, first by direct calls
 * and then through a whole launched app. Scheduled entries go to the notification center, carrying
 * their id in the user info, and fire times count from a clock fixed for the tests. At launch the
 * token or the failure arrives as a main thread task, so those tests run the pending tasks before
 * they look for it.
 */
#include "engine/platform/device/VtNotificationManager.h"

#include "port/app/LocalNotificationCenter.h"
#include "port/core/Clock.h"
#include "tests/support/app/LaunchedApp.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using port::LocalNotification;
using port::LocalNotificationCenter;

// Lists the ids in the center's order; at() throws if an entry lacks its id, which fails the test.
std::vector<std::string> ScheduledIds()
{
    std::vector<std::string> ids;
    for (const LocalNotification& notification : LocalNotificationCenter::Scheduled())
        ids.push_back(notification.userInfo.at("notificationID"));
    return ids;
}

class Notification : public testing::Test {
  protected:
    void SetUp() override
    {
        // A constant time makes fire times exact: a delay of 3600 seconds gives 4600.
        port::Clock::SetRealTimeSource([] { return 1000.0; });
    }
    // The time source is process-wide, so the fixed one must not outlast the test.
    void TearDown() override { port::Clock::SetRealTimeSource(nullptr); }

    VtNotificationManager* m_manager = VtNotificationManager::GetInstance();
};

TEST_F(Notification, DeviceTokenIsNullUntilOneArrives)
{
    EXPECT_EQ(nullptr, m_manager->DeviceToken_Get());
}

TEST_F(Notification, DeviceTokenDescriptionLosesBracketsAndSpaces)
{
    struct Case {
        const char* description;
        const char* token;
    };
    const Case cases[] = {
        {"<0123abcd 4567ef89>", "0123abcd4567ef89"},
        {"<0a1b2c3d 4e5f6071 8293a4b5>", "0a1b2c3d4e5f60718293a4b5"},
        {"0a1b 2c3d", "0a1b2c3d"},
        {"<<ff>>", "ff"},
    };
    for (const Case& c : cases) {
        m_manager->DeviceToken_Set(c.description);
        EXPECT_STREQ(c.token, m_manager->DeviceToken_Get()) << c.description;
    }
}

TEST_F(Notification, TokenThatDoesNotFitIsRefusedWithOneLineAndTheOldOneKept)
{
    m_manager->DeviceToken_Set("<abcd>");
    // Capturing starts after the accepted token, so the one line counted belongs to the refusal.
    testsupport::LogCapture log;
    m_manager->DeviceToken_Set(("<" + std::string(128, 'e') + ">").c_str());
    EXPECT_STREQ("abcd", m_manager->DeviceToken_Get());
    EXPECT_EQ(1u, log.Count());
    m_manager->DeviceToken_Set(std::string(127, 'f').c_str());
    EXPECT_EQ(std::string(127, 'f'), m_manager->DeviceToken_Get());
}

TEST_F(Notification, SchedulingAnIdAgainReplacesTheEarlierOne)
{
    LocalNotificationCenter::SetApplicationBadgeNumber(4);
    m_manager->LocalNotification_Schedule(7, 60, "other");
    m_manager->LocalNotification_Schedule(3, 10, "first");
    m_manager->LocalNotification_Schedule(3, 3600, "second \xEC\x95\x88");

    // Two entries are left from three calls, and index 1 below is the later entry for id 3.
    EXPECT_EQ((std::vector<std::string>{"7", "3"}), ScheduledIds());
    const LocalNotification later = LocalNotificationCenter::Scheduled()[1];
    EXPECT_EQ("second \xEC\x95\x88", later.body);
    EXPECT_DOUBLE_EQ(1000.0 + 3600, later.fireTime);
    // The badge is the application's current number plus one: 4 + 1.
    EXPECT_EQ(5, later.badgeNumber);
    EXPECT_TRUE(later.defaultSound);
    EXPECT_EQ(1u, later.userInfo.size());
}

TEST_F(Notification, CancellingRemovesOnlyThatIdAndAnUnknownIdChangesNothing)
{
    m_manager->LocalNotification_Schedule(1, 10, "a");
    m_manager->LocalNotification_Schedule(2, 10, "b");
    m_manager->LocalNotification_Cancel(99);
    EXPECT_EQ((std::vector<std::string>{"1", "2"}), ScheduledIds());
    m_manager->LocalNotification_Cancel(1);
    EXPECT_EQ((std::vector<std::string>{"2"}), ScheduledIds());
}

TEST_F(Notification, EachScheduleLogsOneLineWithoutItsText)
{
    testsupport::LogCapture log;
    m_manager->LocalNotification_Schedule(1, 10, "your soul is full");
    ASSERT_EQ(1u, log.Count());
    EXPECT_FALSE(log.Contains("your soul is full"));
}

TEST_F(Notification, LaunchClearsTheBadgeAndDeliversTheSettingToken)
{
    // A badge other than 0 makes the clearing at launch visible.
    LocalNotificationCenter::SetApplicationBadgeNumber(9);
    setenv("GLIMMERFOLK_PUSH_TOKEN", "0123abcd4567ef89", 1); // outlives the fresh roots' settings reset
    testsupport::LaunchedApp launched;
    // The launch has already read the variable, and removing it here keeps it from later tests.
    unsetenv("GLIMMERFOLK_PUSH_TOKEN");
    EXPECT_EQ(0, LocalNotificationCenter::ApplicationBadgeNumber());
    EXPECT_EQ(nullptr, VtNotificationManager::GetInstance()->DeviceToken_Get());
    launched.host.RunPendingMainTasks();
    EXPECT_STREQ("0123abcd4567ef89", VtNotificationManager::GetInstance()->DeviceToken_Get());
}

TEST_F(Notification, WithoutATokenTheFailureIsLoggedAndTheTokenStaysEmpty)
{
    testsupport::LogCapture log;
    testsupport::LaunchedApp launched;
    launched.host.RunPendingMainTasks();
    // After the failure the token reads as null, not as an empty string.
    EXPECT_EQ(nullptr, VtNotificationManager::GetInstance()->DeviceToken_Get());
    EXPECT_TRUE(log.Contains("FailToRegisterForRemoteNotification error :"));
}

} // namespace
