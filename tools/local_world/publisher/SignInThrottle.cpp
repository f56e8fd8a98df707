#include "tools/local_world/publisher/SignInThrottle.h"

#include <algorithm>

namespace localworld {

SignInThrottle::Clock::duration SignInThrottle::WaitAfter(const Failures& failures)
{
    const int doublings = failures.count - kFreeAttempts;
    if (doublings < 0)
        return Clock::duration::zero();
    // 2^10 s is past the longest wait already.
    const std::chrono::seconds wait{1LL << std::min(doublings, 10)};
    return std::min<Clock::duration>(wait, kLongestWait);
}

std::chrono::seconds SignInThrottle::Admit(const std::vector<std::string>& keys, Clock::time_point now)
{
    Forget(now);
    Clock::duration left = Clock::duration::zero();
    for (const std::string& key : keys) {
        const auto found = m_failures.find(key);
        if (found != m_failures.end())
            left = std::max(left, found->second.last + WaitAfter(found->second) - now);
    }
    if (left > Clock::duration::zero())
        return std::chrono::ceil<std::chrono::seconds>(left);
    for (const std::string& key : keys) {
        Failures& failures = m_failures[key];
        ++failures.count;
        failures.last = now;
    }
    return std::chrono::seconds::zero();
}

void SignInThrottle::Succeeded(const std::vector<std::string>& keys)
{
    for (const std::string& key : keys)
        m_failures.erase(key);
}

void SignInThrottle::Forget(Clock::time_point now)
{
    for (auto entry = m_failures.begin(); entry != m_failures.end();) {
        if (now - entry->second.last >= kForgetAfter)
            entry = m_failures.erase(entry);
        else
            ++entry;
    }
    while (m_failures.size() >= kMaxKeys) {
        const auto oldest = std::min_element(m_failures.begin(), m_failures.end(), [](const auto& a, const auto& b) {
            return a.second.last < b.second.last;
        });
        m_failures.erase(oldest);
    }
}

} // namespace localworld
