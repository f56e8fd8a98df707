#include "engine/platform/system/CThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
    for (int i = 0; i < 500 && !flag; ++i)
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

TEST(CThread, FailedStartReportsFalseAndIsNotRunning)
{
    CThread::SetStartFunctionForTesting([](CThread*) { return 11; });
    CountingWorker worker;
    EXPECT_FALSE(worker.Start());
    EXPECT_FALSE(worker.IsRunning());
    CThread::SetStartFunctionForTesting(nullptr);
}

} // namespace
