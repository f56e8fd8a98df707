#pragma once
// Slows guessing down: passwords on the sign-in page, and the ids that alone let a guest in.
// Every attempt counts as a failure of its keys (an e-mail id, a device, a client's address)
// until it succeeds, which clears them, so attempts made at once are all counted. After
// kFreeAttempts failures in a row, a key takes its next attempt only once a wait has passed
// since its last: 1 s, then twice as long after each further failure, at most kLongestWait.
// The failures are kept in the world's store, each key only as its SHA-256, and each is
// forgotten kForgetAfter its last: neither a restart nor failures for any number of other
// keys give a key its free attempts back. Every call runs inside the store's InTransaction.

#include <chrono>
#include <string>
#include <vector>

namespace localworld {

class WorldStore;

class SignInThrottle {
  public:
    using Clock = std::chrono::system_clock;

    static constexpr int kFreeAttempts = 5;
    static constexpr std::chrono::seconds kLongestWait{15 * 60};
    static constexpr std::chrono::seconds kForgetAfter{60 * 60};

    explicit SignInThrottle(WorldStore& store) : m_store(store) {}

    // Zero, and the attempt is counted, when every key may be tried at `now`; otherwise the
    // whole seconds until all of them may.
    std::chrono::seconds Admit(const std::vector<std::string>& keys, Clock::time_point now);
    // The attempt of these keys succeeded: they start afresh.
    void Succeeded(const std::vector<std::string>& keys);

    // The real clock (port::Clock::RealTime), which the failures are kept on.
    static Clock::time_point Now();

  private:
    WorldStore& m_store;
};

} // namespace localworld
