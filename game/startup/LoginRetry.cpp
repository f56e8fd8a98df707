/*
 * Counts failures in a row and keeps one due time; after Fail returns true, the caller polls
 * TakeDue with the same clock.
 */
#include "game/startup/LoginRetry.h"

void LoginRetry::Reset()
{
    m_failures = 0;
    m_pending = false;
}

bool LoginRetry::Fail(double now)
{
    if (++m_failures >= kMostAttempts) {
        Reset();
        return false;
    }
    m_pending = true;
    m_dueTime = now + kDelaySeconds;
    return true;
}

bool LoginRetry::TakeDue(double now)
{
    if (!m_pending || now < m_dueTime)
        return false;
    m_pending = false;
    return true;
}
