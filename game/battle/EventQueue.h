#pragma once
// The battle's event queue: events pushed from anywhere, taken by the battle scene on its
// next update, oldest first.

#include <cstdint>
#include <deque>
#include <mutex>

struct BattleEvent {
    int32_t type = 0;
    int32_t p1 = 0;
    int32_t p2 = 0;
    int32_t p3 = 0;
};

class EventQueue {
public:
    // Created on first use, never destroyed.
    static EventQueue* GetInstance();

    void Push(int32_t type, int32_t p1, int32_t p2, int32_t p3);
    // False when the queue is empty.
    bool Take(BattleEvent* event);

private:
    EventQueue() = default;

    std::mutex m_mutex;
    std::deque<BattleEvent> m_events;
};
