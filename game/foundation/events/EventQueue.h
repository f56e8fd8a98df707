#pragma once
// The battle's event queue: events pushed from any thread (deck touches, wave triggers,
// terrain objects), taken by the battle scene one per frame, oldest first. One lock, held
// only around each queue operation. Never cleared: events left at the end of a battle are
// taken by the next one.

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
    // Moves the oldest event into `event`; false, and `event` untouched, when the queue is empty.
    bool Pop(BattleEvent* event);

  private:
    EventQueue() = default;

    std::mutex m_mutex;
    std::deque<BattleEvent> m_events;
};
