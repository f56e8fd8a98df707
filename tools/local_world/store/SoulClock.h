#pragma once
// Each player's soul recharge in the world's store: while soul and bonus soul together are
// below the maximum, one soul is added every kChargeSeconds, counted from the moment they
// fell below it; at the maximum the timer stops. Times are whole seconds since 1970 (the
// clock of LoginSessions::Now). Every call runs inside the store's InTransaction.

#include <cstdint>

namespace localworld {

struct PlayerRecord;
class WorldStore;

class SoulClock {
  public:
    static constexpr int64_t kChargeSeconds = 600;

    explicit SoulClock(WorldStore& store) : m_store(store) {}

    // Adds the souls charged by `now`, up to the maximum; starts the timer at `now` when the
    // player is below the maximum without one, and stops it at the maximum.
    void Charge(int seq, int64_t now);
    // Seconds from `now` to the player's next charge: a whole interval at the maximum or while
    // no timer runs (a Charge at `now` starts it).
    int64_t SecondsToNextCharge(int seq, const PlayerRecord& player, int64_t now);

  private:
    static bool Full(const PlayerRecord& player);
    // The time of the next charge; 0 when no timer runs.
    int64_t NextCharge(int seq);
    void PutNextCharge(int seq, int64_t next);

    WorldStore& m_store;
};

} // namespace localworld
