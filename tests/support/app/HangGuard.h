#pragma once
// Ends a test program that hangs: when one test spends more processor time than its limit
// (a loop that never ends), or stands still for several limits of wall time (a deadlock),
// names the test on standard error with where it was (its waits and its last frame, see
// TestProgress) and aborts, so a shard's time-out still says which test hung and on what.
// Processor time, not wall time, so a test on a busy machine is slower, not stopped. A
// guard against hangs only; no test's result depends on it.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class HangGuard : public ::testing::EmptyTestEventListener {
  public:
    explicit HangGuard(std::chrono::seconds limit);
    ~HangGuard() override;

    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

  private:
    // Wall time a test may take, in processor-time limits, before it counts as deadlocked.
    static constexpr int kWallLimits = 5;

    void Watch();
    // Whether the running test passed its limits; the lock is held.
    bool Overran() const;

    const std::chrono::seconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_running;
    std::chrono::steady_clock::time_point m_started;
    std::chrono::nanoseconds m_startedCpu{0};
    unsigned m_generation = 0;
    bool m_stopping = false;
    std::thread m_watcher;
};

} // namespace testsupport
