#pragma once
// Slows password guessing down on the sign-in page. Every attempt counts as a failure of
// its keys (the e-mail id, and the device when there is one) until it succeeds, which
// clears them, so attempts made at once are all counted. After kFreeAttempts failures in a
// row, a key takes its next attempt only once a wait has passed since its last: 1 s, then
// twice as long after each further failure, at most kLongestWait. A key's failures are
// forgotten kForgetAfter its last; at most kMaxKeys keys are followed, the least recently
// tried forgotten first. Not thread-safe.

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace localworld {

class SignInThrottle {
  public:
    using Clock = std::chrono::steady_clock;

    static constexpr int kFreeAttempts = 5;
    static constexpr std::chrono::seconds kLongestWait{15 * 60};
    static constexpr std::chrono::seconds kForgetAfter{60 * 60};
    static constexpr size_t kMaxKeys = 10000;

    // Zero, and the attempt is counted, when every key may be tried at `now`; otherwise the
    // whole seconds until all of them may.
    std::chrono::seconds Admit(const std::vector<std::string>& keys, Clock::time_point now);
    // The attempt of these keys succeeded: they start afresh.
    void Succeeded(const std::vector<std::string>& keys);

  private:
    struct Failures {
        int count = 0;
        Clock::time_point last;
    };

    // How long after its last failure the key may be tried again.
    static Clock::duration WaitAfter(const Failures& failures);
    void Forget(Clock::time_point now);

    std::map<std::string, Failures> m_failures;
};

} // namespace localworld
