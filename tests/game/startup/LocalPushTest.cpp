/*
 * Checks how SceneUpdate::ScheduleLocalPush turns a dotted settings text into scheduled reminders,
 * and how ParseDottedInt splits such a text. Prepare writes a text table into the temporary
 * bundle, loads it and freezes the clock. The scheduling call then fills LocalNotificationCenter,
 * whose list the tests read back as delays from the frozen time or as bodies. The clock source and
 * the list outlive a single test object, so TearDown resets both.
 */
#include "engine/scene/RXProjectSceneMain.h"
#include "game/foundation/text/ParseDottedInt.h"
#include "game/foundation/text/TextScript.h"
#include "game/startup/SceneUpdate.h"
#include "port/app/LocalNotificationCenter.h"
#include "port/core/Clock.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/text/TextTableWriter.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

using port::LocalNotification;
using port::LocalNotificationCenter;

constexpr double kHour = 3600.0;

// Seconds since 1970 of 2024-03-05 at this UTC time (the tests run with TZ=UTC).
double At(int hour, int minute, int second)
{
    // tm counts years from 1900 and months from 0, so 124 and 2 mean March 2024. timegm reads the
    // fields as UTC, whatever the local zone is.
    std::tm date = {};
    date.tm_year = 124;
    date.tm_mon = 2;
    date.tm_mday = 5;
    date.tm_hour = hour;
    date.tm_min = minute;
    date.tm_sec = second;
    return static_cast<double>(timegm(&date));
}

class LocalPush : public testsupport::TempHomeTest {
  protected:
    void TearDown() override
    {
        port::Clock::SetRealTimeSource({});
        LocalNotificationCenter::CancelAll();
    }

    // The reminder settings (none when null) and three reminder texts; the clock at `now`.
    void Prepare(const char* settings, double now)
    {
        testsupport::TextTableWriter texts;
        if (settings)
            texts.Add("local_push_data1", settings);
        for (int n = 1; n <= 3; ++n)
            texts.Add("local_push_string" + std::to_string(n), "Reminder " + std::to_string(n));
        // The table has to be on disk before Load, or the settings and texts added above would not
        // be the ones read.
        texts.Write(m_roots.Bundle(), "string_en.xml");
        TextScript::GetInstance()->Load(0);
        // The lambda holds its own copy of the time, so it stays valid after Prepare returns and
        // the clock stands still while reminders are computed.
        port::Clock::SetRealTimeSource([now] { return now; });
    }

    static std::vector<double> DelaysFrom(double now)
    {
        std::vector<double> delays;
        for (const LocalNotification& reminder : LocalNotificationCenter::Scheduled())
            delays.push_back(reminder.fireTime - now);
        return delays;
    }
};

TEST_F(LocalPush, RemindersFollowTheDottedSettingsOutsideTheNight)
{
    struct Case {
        const char* settings;
        int hour, minute, second;
        int count;
        // Hours from now of the first reminders.
        std::vector<double> hours;
    };
    // The numbers are the hours to the first reminder, the hours between reminders and how many
    // there are: 2.24.3 gives 2, 2 + 24 = 26 and 26 + 24 = 50. A count of 1000 is cut to
    // kMostReminders, and a negative interval schedules nothing.
    const Case cases[] = {
        {"2.24.3", 10, 15, 30, 3, {2, 26, 50}},
        // 23:00 moves to 13:00 the next day, and the next ones follow from there.
        {"14.24.2", 9, 0, 0, 2, {28, 52}},
        // 06:15:30 the next day moves to 13:00:00 of that day.
        {"20.24.1", 10, 15, 30, 1, {26.75 - 30.0 / kHour}},
        {"2.24.0", 10, 15, 30, 0, {}},
        {nullptr, 10, 15, 30, 0, {}},
        {"1.1.1000", 10, 0, 0, SceneUpdate::kMostReminders, {1, 2, 3}},
        {"1.-3.2", 10, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings ? c.settings : "no settings");
        // All cases run inside one test, so TearDown does not clear the list between them.
        LocalNotificationCenter::CancelAll();
        const double now = At(c.hour, c.minute, c.second);
        Prepare(c.settings, now);
        SceneUpdate::ScheduleLocalPush();
        const std::vector<double> delays = DelaysFrom(now);
        EXPECT_EQ(static_cast<size_t>(c.count), delays.size());
        // The size check above does not stop the test, and a case may list fewer hours than its
        // count, so both lengths bound the loop.
        for (size_t i = 0; i < c.hours.size() && i < delays.size(); ++i)
            EXPECT_DOUBLE_EQ(c.hours[i] * kHour, delays[i]) << "reminder " << i;
    }
}

TEST_F(LocalPush, RemindersCarryTheirTextsAndARefusalIsLoggedOnce)
{
    testsupport::LogCapture log;
    // A negative first number refuses the whole setting: no reminder is scheduled and one line is
    // logged.
    Prepare("-2.24.3", At(10, 0, 0));
    SceneUpdate::ScheduleLocalPush();
    EXPECT_TRUE(LocalNotificationCenter::Scheduled().empty());
    EXPECT_EQ(1u, log.Count("reminder settings"));

    Prepare("2.24.3", At(10, 0, 0));
    SceneUpdate::ScheduleLocalPush();
    const std::vector<LocalNotification> scheduled = LocalNotificationCenter::Scheduled();
    // This stops the test on a wrong size, because the lines below index the list.
    ASSERT_EQ(3u, scheduled.size());
    EXPECT_EQ("Reminder 1", scheduled[0].body);
    EXPECT_EQ("Reminder 3", scheduled[2].body);
}

TEST_F(LocalPush, TheHostSchedulesThemWhenTheGameGoesToTheBackground)
{
    Prepare("2.24.1", At(10, 0, 0));
    RXProjectSceneMain::GetInstance()->Event_DidEnterBackground();
    EXPECT_EQ(1u, LocalNotificationCenter::Scheduled().size());
}

// The value starts at 7, so an untouched value shows.
TEST_F(LocalPush, ParseDottedIntReadsOnePieceAndReturnsTheRest)
{
    struct Case {
        const char* text;
        int value;
        // Null: no rest.
        const char* rest;
    };
    // An empty rest differs from no rest: "12." returns a pointer to "", while "12" returns null.
    // Empty text leaves the 7 alone, but ".5" stores 0 for its empty first piece.
    const Case cases[] = {
        {nullptr, 7, nullptr}, {"12", 12, nullptr}, {"12.", 12, ""},
        {"", 7, nullptr},      {".5", 0, "5"},      {"1.2.3", 1, "2.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "null");
        int value = 7;
        const char* rest = ParseDottedInt(c.text, &value);
        EXPECT_EQ(c.value, value);
        if (c.rest) {
            ASSERT_NE(nullptr, rest);
            EXPECT_STREQ(c.rest, rest);
        } else {
            EXPECT_EQ(nullptr, rest);
        }
    }
}

} // namespace
