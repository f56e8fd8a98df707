/*
 * A mutex-guarded first-in, first-out queue: Push appends at the back and Pop takes from the
 * front.
 */
#include "game/foundation/events/EventQueue.h"

EventQueue* EventQueue::GetInstance()
{
    static EventQueue* instance = new EventQueue();
    return instance;
}

void EventQueue::Push(int32_t type, int32_t p1, int32_t p2, int32_t p3)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.push_back(BattleEvent{type, p1, p2, p3});
}

bool EventQueue::Pop(BattleEvent* event)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Test and removal share one lock, so another taker cannot empty the queue between them.
    if (m_events.empty())
        return false;
    *event = m_events.front();
    m_events.pop_front();
    return true;
}
