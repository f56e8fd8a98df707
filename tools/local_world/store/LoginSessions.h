#pragma once
// The game's log-ins, kept in the world's database so that a restart keeps them. Each
// log-in gets a new random token, which the game carries as its log-in cookie and the world
// keeps only as its SHA-256. A log-in ends kLifetimeSeconds after its last use, on the real
// clock (port::Clock::RealTime). Called inside the store's transactions.

#include <cstdint>
#include <optional>
#include <string>

namespace localworld {

class WorldStore;

class LoginSessions {
  public:
    static constexpr int64_t kLifetimeSeconds = 24 * 3600;

    explicit LoginSessions(WorldStore& store) : m_store(store) {}

    // A new log-in of the account: its token. Forgets the log-ins that have ended. Throws
    // StorageError when no random token can be had.
    std::string Open(int seq);
    // The account of the running log-in the token belongs to, whose end then moves to
    // kLifetimeSeconds from now; none for an empty, unknown or ended token.
    std::optional<int> AccountOf(const std::string& token);

  private:
    static int64_t Now();

    WorldStore& m_store;
};

} // namespace localworld
