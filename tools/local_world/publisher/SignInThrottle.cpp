/*
 * Turns stored failure counts into waiting times. Admit looks at all the keys first and only then
 * counts the attempt against each, so a sign-in runs through Admit, then the check of the password
 * or id, then Succeeded with the same keys if it passed. A failed attempt needs no further call,
 * since Admit has already counted it.
 */
#include "tools/local_world/publisher/SignInThrottle.h"

#include "port/core/Clock.h"
#include "port/crypto/Sha256.h"
#include "tools/local_world/store/SqliteStatement.h"
#include "tools/local_world/store/WorldStore.h"

#include <algorithm>

namespace localworld {

namespace {

using Milliseconds = std::chrono::milliseconds;

int64_t MillisecondsOf(SignInThrottle::Clock::time_point time)
{
    return std::chrono::duration_cast<Milliseconds>(time.time_since_epoch()).count();
}

// How long after its last failure a key of that many failures may be tried again.
Milliseconds WaitAfter(int64_t failures)
{
    // With 5 free attempts, 4 failures give no wait, 5 give 1 s, 6 give 2 s and 14 give 512 s; 15
    // would give 1024 s and are held at 900 s.
    const int64_t doublings = failures - SignInThrottle::kFreeAttempts;
    if (doublings < 0)
        return Milliseconds::zero();
    // 2^10 s is past the longest wait already.
    const std::chrono::seconds wait{1LL << std::min<int64_t>(doublings, 10)};
    return std::min<Milliseconds>(wait, SignInThrottle::kLongestWait);
}

} // namespace

std::chrono::seconds SignInThrottle::Admit(const std::vector<std::string>& keys, Clock::time_point now)
{
    const int64_t nowMs = MillisecondsOf(now);
    SqliteStatement(m_store.Connection(), "DELETE FROM throttle WHERE forget_ms <= ?").Bind(1, nowMs).Run();
    Milliseconds left = Milliseconds::zero();
    for (const std::string& key : keys) {
        SqliteStatement failures(m_store.Connection(), "SELECT failures, last_ms FROM throttle WHERE key_hash = ?");
        failures.Bind(1, port::Sha256::LowerHex(key));
        if (failures.Step())
            left = std::max(left, Milliseconds(failures.Int(1) - nowMs) + WaitAfter(failures.Int(0)));
    }
    // One waiting key holds back the whole attempt, and a refused attempt is not counted, so
    // asking again does not lengthen the wait. Rounding up turns 1500 ms left into 2 s, as a
    // client told 1 s would come back too early.
    if (left > Milliseconds::zero())
        return std::chrono::ceil<std::chrono::seconds>(left);
    const int64_t forgetMs = nowMs + std::chrono::duration_cast<Milliseconds>(kForgetAfter).count();
    for (const std::string& key : keys) {
        SqliteStatement(m_store.Connection(),
                        "INSERT INTO throttle (key_hash, failures, last_ms, forget_ms) VALUES (?, 1, ?, ?)"
                        " ON CONFLICT (key_hash) DO UPDATE SET failures = failures + 1, last_ms = excluded.last_ms,"
                        " forget_ms = excluded.forget_ms")
            .Bind(1, port::Sha256::LowerHex(key))
            .Bind(2, nowMs)
            .Bind(3, forgetMs)
            .Run();
    }
    return std::chrono::seconds::zero();
}

void SignInThrottle::Succeeded(const std::vector<std::string>& keys)
{
    for (const std::string& key : keys)
        SqliteStatement(m_store.Connection(), "DELETE FROM throttle WHERE key_hash = ?")
            .Bind(1, port::Sha256::LowerHex(key))
            .Run();
}

SignInThrottle::Clock::time_point SignInThrottle::Now()
{
    return Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(port::Clock::RealTime())));
}

} // namespace localworld
