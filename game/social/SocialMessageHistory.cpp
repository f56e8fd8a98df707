/*
 * Decides whether a message kind may go to a receiver again, from the send time stored by Record
 * and the kind's interval.
 */
#include "game/social/SocialMessageHistory.h"

#include "engine/platform/input/VtTimer.h"

void SocialMessageHistory::SetInterval(int kind, double seconds) { m_intervals[kind] = seconds; }

void SocialMessageHistory::Record(const std::string& receiverId, int kind)
{
    m_sendTimes[kind][receiverId] = VtTimer::GetCurrentTime();
}

bool SocialMessageHistory::CanSend(const std::string& receiverId, int kind) const
{
    const double sent = GetLastTime(receiverId, kind);
    // GetLastTime answers 0 when nothing was sent, and any value below 1 counts as that.
    if (sent < 1.0)
        return true;
    const auto interval = m_intervals.find(kind);
    const double seconds = interval == m_intervals.end() ? 0.0 : interval->second;
    // Strictly later: sent at 1000 with an interval of 60, 1060 is still refused and 1060.5
    // passes.
    return VtTimer::GetCurrentTime() > sent + seconds;
}

double SocialMessageHistory::GetLastTime(const std::string& receiverId, int kind) const
{
    const auto receivers = m_sendTimes.find(kind);
    if (receivers == m_sendTimes.end())
        return 0.0;
    const auto entry = receivers->second.find(receiverId);
    return entry == receivers->second.end() ? 0.0 : entry->second;
}

void SocialMessageHistory::Clear()
{
    m_intervals.clear();
    m_sendTimes.clear();
}
