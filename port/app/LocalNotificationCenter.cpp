/*
 * Keeps the scheduled notifications and the badge number in one process-wide state behind one
 * mutex. Each public method takes the lock for its whole body, and listing returns a copy, so
 * callers never hold references into the shared list.
 */
#include "port/app/LocalNotificationCenter.h"

#include "port/core/PlatformLog.h"

#include <mutex>

namespace port {
namespace {

struct CenterState {
    std::mutex mutex;
    std::vector<LocalNotification> scheduled;
    int badgeNumber = 0;
};

// A function-local static, so it is built on first use and C++ guarantees that concurrent first
// calls build it once.
CenterState& Center()
{
    static CenterState state;
    return state;
}

} // namespace

void LocalNotificationCenter::Schedule(const LocalNotification& notification)
{
    CenterState& state = Center();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.scheduled.push_back(notification);
    // The cast drops the fraction of a second: a fire time of 1000.9 is logged as 1000.
    const std::string line = "LocalNotificationCenter : scheduled for " +
                             std::to_string(static_cast<long long>(notification.fireTime)) + " (badge " +
                             std::to_string(notification.badgeNumber) + ", not fired on this machine)";
    PlatformLog::Write(line.c_str());
}

std::vector<LocalNotification> LocalNotificationCenter::Scheduled()
{
    CenterState& state = Center();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.scheduled;
}

bool LocalNotificationCenter::Cancel(size_t index)
{
    CenterState& state = Center();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (index >= state.scheduled.size())
        return false;
    // Later entries move down by one, so an index from an earlier Scheduled() may name another
    // notification afterwards.
    state.scheduled.erase(state.scheduled.begin() + static_cast<long>(index));
    return true;
}

void LocalNotificationCenter::CancelAll()
{
    CenterState& state = Center();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.scheduled.clear();
}

int LocalNotificationCenter::ApplicationBadgeNumber()
{
    CenterState& state = Center();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.badgeNumber;
}

// Independent of the notifications' own badge numbers; CancelAll leaves it as it is.
void LocalNotificationCenter::SetApplicationBadgeNumber(int number)
{
    CenterState& state = Center();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.badgeNumber = number;
}

} // namespace port
