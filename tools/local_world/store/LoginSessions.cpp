/*
 * Issues random log-in tokens and later turns them back into account numbers. Open hands out the
 * plain token and stores its hash with an end time; AccountOf hashes what it is given and looks
 * that up, so both must hash alike.
 */
#include "tools/local_world/store/LoginSessions.h"

#include "port/core/Clock.h"
#include "port/crypto/Sha256.h"
#include "tools/local_world/publisher/PasswordHash.h"
#include "tools/local_world/store/SqliteStatement.h"
#include "tools/local_world/store/WorldStore.h"

#include <cmath>

namespace localworld {

namespace {

constexpr int kTokenBytes = 32;

} // namespace

std::string LoginSessions::Open(int account)
{
    const std::string token = PasswordHash::RandomHex(kTokenBytes);
    if (token.empty())
        throw StorageError("no random log-in token could be had");
    const int64_t now = Now();
    m_store.RemoveLoginsEndedBy(m_kind, now);
    const int64_t lifetime = m_kind == LoginKind::Withdrawal ? kWithdrawalSeconds : kLifetimeSeconds;
    m_store.PutLogin(m_kind, port::Sha256::LowerHex(token), LoginRecord{account, now + lifetime});
    return token;
}

std::optional<int> LoginSessions::AccountOf(const std::string& token)
{
    if (token.empty())
        return std::nullopt;
    const std::string hash = port::Sha256::LowerHex(token);
    std::optional<LoginRecord> login = m_store.FindLogin(m_kind, hash);
    const int64_t now = Now();
    // A log-in is over at the very second of its end.
    if (!login || login->ends <= now)
        return std::nullopt;
    // Its last use was noted when its end was last moved: reads stay reads within a minute.
    if (m_kind != LoginKind::Withdrawal && now + kLifetimeSeconds - login->ends >= kUseNotedEverySeconds) {
        // The left side of the test is the seconds since the end was last set. Set at 1000, the
        // end is 87400: at 1059 the difference is 59 and nothing is written, at 1060 it is 60 and
        // the end becomes 87460.
        login->ends = now + kLifetimeSeconds;
        m_store.PutLogin(m_kind, hash, *login);
    }
    return login->seq;
}

int64_t LoginSessions::Now()
{
    return static_cast<int64_t>(std::floor(port::Clock::RealTime()));
}

} // namespace localworld
