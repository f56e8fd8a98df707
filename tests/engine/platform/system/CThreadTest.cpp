#include "engine/platform/system/CThread.h"

#include "tests/support/app/WaitLimit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <pthread.h>
#include <thread>

namespace {

// Loops until stopped, counting its passes.
class CountingWorker : public CThread {
  public:
    void Run() override
    {
        while (IsRunning())
            ++passes;
        finished = true;
    }

    std::atomic<int> passes{0};
    std::atomic<bool> finished{false};
};

bool WaitFor(const std::atomic<bool>& flag)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(testsupport::kWaitLimitSeconds);
    while (!flag && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return flag;
}

TEST(CThread, StopEndsTheRunningBody)
{
    CountingWorker worker;
    ASSERT_TRUE(worker.Start());
    EXPECT_TRUE(worker.IsRunning());
    worker.Stop();
    EXPECT_TRUE(WaitFor(worker.finished));
}

TEST(CThread, StopBeforeStartEndsTheBodyAtItsFirstTest)
{
    CountingWorker worker;
    worker.Stop();
    EXPECT_FALSE(worker.IsRunning());
    ASSERT_TRUE(worker.Start());
    EXPECT_TRUE(WaitFor(worker.finished));
    EXPECT_EQ(0, worker.passes);
}

// While it lives, a thread made with the default attributes asks for a stack larger than
// the address space, so creating one fails as it does when the system has no room left.
class OversizedDefaultThreadStack {
  public:
    OversizedDefaultThreadStack()
    {
        pthread_getattr_default_np(&m_saved);
        pthread_attr_t oversized;
        pthread_attr_init(&oversized);
        pthread_attr_setstacksize(&oversized, size_t{1} << 47);
        pthread_setattr_default_np(&oversized);
        pthread_attr_destroy(&oversized);
    }
    ~OversizedDefaultThreadStack()
    {
        pthread_setattr_default_np(&m_saved);
        pthread_attr_destroy(&m_saved);
    }
    OversizedDefaultThreadStack(const OversizedDefaultThreadStack&) = delete;
    OversizedDefaultThreadStack& operator=(const OversizedDefaultThreadStack&) = delete;

  private:
    pthread_attr_t m_saved;
};

TEST(CThread, FailedStartReportsFalseAndIsNotRunning)
{
    CountingWorker worker;
    bool started = false;
    {
        OversizedDefaultThreadStack oversized;
        started = worker.Start();
    }
    EXPECT_FALSE(started);
    EXPECT_FALSE(worker.IsRunning());
    // A body that did start must end before the worker goes.
    worker.Stop();
    if (started) {
        EXPECT_TRUE(WaitFor(worker.finished));
    }
}

} // namespace
