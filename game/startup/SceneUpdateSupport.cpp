// Small operations of the start-up scene: the deck information, and the reminder
// notifications scheduled from the text table.

#include "engine/platform/device/VtNotificationManager.h"
#include "engine/platform/input/VtTimer.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/text/ParseDottedInt.h"
#include "game/foundation/text/TextScript.h"
#include "game/startup/SceneUpdate.h"

#include <algorithm>

#include <cstdio>

namespace {

// Reminders never come between 22:00 and 07:59: those move to 13:00.
constexpr int kLateHour = 22;
constexpr int kEarlyHour = 7;
// 13:00 of the next day, counted from today's midnight (24 + 13), so that subtracting a late hour
// gives a positive wait.
constexpr int kNextDayAfternoon = 37;
constexpr int kAfternoon = 13;
constexpr double kHour = 3600.0;

} // namespace

void SceneUpdate::LoadDeckInfo()
{
    UserDataManager::GetInstance()->LoadDeckInfo();
}

// "local_push_data1" holds the first delay, the interval (hours) and the count as "A.B.C".
void SceneUpdate::ScheduleLocalPush()
{
    TextScript* texts = TextScript::GetInstance();
    int delay = 0;
    int interval = 0;
    int count = 0;
    const char* rest = ParseDottedInt(texts->GetText("local_push_data1"), &delay);
    rest = ParseDottedInt(rest, &interval);
    ParseDottedInt(rest, &count);
    if (count <= 0)
        return;
    if (delay < 0 || interval < 0) {
        VtDebug_Log("SceneUpdate : reminder settings %d.%d.%d refused", delay, interval, count);
        return;
    }
    count = std::min(count, kMostReminders);

    VtLocalDate date;
    VtTimer::GetLocalDate(&date);
    // Through the loop, seconds is the wait from now, and hour, minute and second are the local
    // time it leads to; they must change together. The wide type leaves room for a large delay
    // until the loop reduces it.
    long long hour = static_cast<long long>(date.hour) + delay;
    double seconds = static_cast<double>(delay) * kHour;
    int minute = date.minute;
    double second = date.second;
    VtNotificationManager* notifications = VtNotificationManager::GetInstance();
    for (int i = 0; i < count; ++i) {
        hour %= 24;
        if (hour >= kLateHour || hour <= kEarlyHour) {
            const long long moved = hour >= kLateHour ? kNextDayAfternoon : kAfternoon;
            // Example: at 20:30:00 with a delay of 3, hour is 23 and seconds 10800. The move adds
            // 14 hours less 30 minutes, 48600, and the total of 59400 ends at 13:00 the next day.
            seconds += static_cast<double>(moved - hour) * kHour - minute * 60.0 - second;
            hour = moved;
            // The reminder is now on the full hour, so a later move must not subtract the old
            // minutes again.
            minute = 0;
            second = 0.0;
        }
        char key[64];
        std::snprintf(key, sizeof key, "local_push_string%d", i + 1);
        // Ids count from 0 but text keys from 1: id 0 shows local_push_string1.
        notifications->LocalNotification_Schedule(i, seconds, texts->GetText(key));
        hour += interval;
        seconds += static_cast<double>(interval) * kHour;
    }
}
