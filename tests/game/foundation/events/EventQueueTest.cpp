/*
 * Checks that the queue hands events back in the order they were pushed, leaves the caller's
 * record alone when it is empty, and loses nothing between threads. The tests share one queue
 * instance, so each has to leave it empty for the next.
 */
#include "game/foundation/events/EventQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(EventQueue, EventsComeOutInTheOrderTheyWentIn)
{
    EventQueue* queue = EventQueue::GetInstance();
    EXPECT_EQ(queue, EventQueue::GetInstance());
    queue->Push(3, 16 * 2 + 4, 150, 0);
    queue->Push(4, 16 * 1 + 7, 0, 0);
    queue->Push(5, 640, 212, 0);
    // The first parameters are the sums pushed above: 16 * 2 + 4 is 36 and 16 * 1 + 7 is 23.
    const BattleEvent expected[] = {{3, 36, 150, 0}, {4, 23, 0, 0}, {5, 640, 212, 0}};
    for (const BattleEvent& want : expected) {
        BattleEvent event;
        ASSERT_TRUE(queue->Pop(&event));
        EXPECT_EQ(want.type, event.type);
        EXPECT_EQ(want.p1, event.p1);
        EXPECT_EQ(want.p2, event.p2);
        EXPECT_EQ(want.p3, event.p3);
    }
}

TEST(EventQueue, PoppingAnEmptyQueueLeavesTheRecordAsItWas)
{
    BattleEvent event{9, 8, 7, 6};
    EXPECT_FALSE(EventQueue::GetInstance()->Pop(&event));
    EXPECT_EQ(9, event.type);
    EXPECT_EQ(8, event.p1);
    EXPECT_EQ(7, event.p2);
    EXPECT_EQ(6, event.p3);
}

TEST(EventQueue, TwoProducersAndAConsumerOnOtherThreadsLoseNothing)
{
    constexpr int kEach = 20000;
    EventQueue* queue = EventQueue::GetInstance();
    // The next number expected from each producer, indexed by the event type, which carries the
    // producer's number. A lost, repeated or swapped event breaks the count.
    std::vector<int> next(2, 0);
    int taken = 0;
    std::thread consumer([&] {
        while (taken < 2 * kEach) {
            BattleEvent event;
            // Empty only means that the producers are behind, so the consumer tries again.
            if (!queue->Pop(&event))
                continue;
            // Each producer's events keep their own order.
            EXPECT_EQ(next[static_cast<size_t>(event.type)], event.p1);
            next[static_cast<size_t>(event.type)] = event.p1 + 1;
            ++taken;
        }
    });
    std::vector<std::thread> producers;
    for (int producer = 0; producer < 2; ++producer) {
        producers.emplace_back([queue, producer] {
            for (int i = 0; i < kEach; ++i)
                queue->Push(producer, i, 0, 0);
        });
    }
    for (std::thread& producer : producers)
        producer.join();
    // The counters are plain integers written by the consumer, so they may be read only after this
    // join.
    consumer.join();
    EXPECT_EQ(2 * kEach, taken);
    EXPECT_EQ(kEach, next[0]);
    EXPECT_EQ(kEach, next[1]);
    BattleEvent event;
    EXPECT_FALSE(queue->Pop(&event));
}

} // namespace
