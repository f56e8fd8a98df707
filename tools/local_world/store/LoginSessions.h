#pragma once
// Log-ins of one kind (LoginKind): the game's log-ins to world accounts, the publisher
// sign-ins certified to the game server, or the withdrawal tokens of accounts being
// withdrawn, kept in the world's database so that a restart keeps them. Each log-in gets a
// new random token, which the game carries as a cookie and the world keeps only as its
// SHA-256. A log-in ends kLifetimeSeconds after its last use, on the real clock
// (port::Clock::RealTime); a use is written down at most once every kUseNotedEverySeconds,
// so requests that only read write nothing in between. A withdrawal token ends
// kWithdrawalSeconds after it was given, however it is used. Called inside the store's
// transactions.

#include "tools/local_world/store/WorldRecords.h"

#include <cstdint>
#include <optional>
#include <string>

namespace localworld {

class WorldStore;

class LoginSessions {
  public:
    static constexpr int64_t kLifetimeSeconds = 24 * 3600;
    static constexpr int64_t kUseNotedEverySeconds = 60;
    static constexpr int64_t kWithdrawalSeconds = 10 * 60;

    LoginSessions(WorldStore& store, LoginKind kind) : m_store(store), m_kind(kind) {}

    // A new log-in of the account: its token. Forgets the log-ins that have ended. Throws
    // StorageError when no random token can be had.
    std::string Open(int account);
    // The account of the running log-in the token belongs to, whose end then moves to
    // kLifetimeSeconds from now unless it moved there less than kUseNotedEverySeconds ago (a
    // withdrawal token's never moves); none for an empty, unknown or ended token.
    std::optional<int> AccountOf(const std::string& token);

    // The real clock's time in whole seconds since 1970, the time log-ins are kept in.
    static int64_t Now();

  private:
    WorldStore& m_store;
    LoginKind m_kind;
};

} // namespace localworld
