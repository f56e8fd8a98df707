/*
 * Checks that tasks posted from several threads run in order on the thread that calls RunPending,
 * one batch per call.
 */
#include "port/app/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(MainThreadQueue, RunsTasksOfEveryThreadInPostingOrder)
{
    std::vector<int> ran;
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([t, &ran] {
            for (int i = 0; i < 100; ++i)
                port::MainThreadQueue::Post([t, i, &ran] { ran.push_back(t * 1000 + i); });
        });
    for (auto& p : posters)
        p.join();

    // The posters are joined first, so the 400 tasks are queued and ran is filled by this thread
    // alone, without a lock.
    EXPECT_EQ(400, port::MainThreadQueue::RunPending());
    std::vector<int> next(4, 0);
    for (int v : ran) {
        // 2057 is task 57 of thread 2, so next[2] must be 57; order between threads is left open.
        EXPECT_EQ(next[v / 1000], v % 1000);
        next[v / 1000] = v % 1000 + 1;
    }
    EXPECT_FALSE(port::MainThreadQueue::HasPending());
}

TEST(MainThreadQueue, ATaskPostedByATaskWaitsForTheNextTurn)
{
    int second = 0;
    port::MainThreadQueue::Post([&] { port::MainThreadQueue::Post([&] { ++second; }); });
    EXPECT_EQ(1, port::MainThreadQueue::RunPending());
    EXPECT_EQ(0, second);
    EXPECT_TRUE(port::MainThreadQueue::HasPending());
    EXPECT_EQ(1, port::MainThreadQueue::RunPending());
    EXPECT_EQ(1, second);
}

TEST(MainThreadQueue, IgnoresAnEmptyTask)
{
    port::MainThreadQueue::Post(nullptr);
    EXPECT_FALSE(port::MainThreadQueue::HasPending());
}

} // namespace
