/*
 * Wraps a delayed post in a shared object whose nonzero post id marks it as pending.
 */
#include "port/ui/views/Timer.h"

#include "port/app/MainThreadQueue.h"

namespace port {
namespace ui {

std::shared_ptr<Timer> Timer::ScheduledTimer(double seconds, Action action)
{
    auto timer = std::make_shared<Timer>();
    // The post holds the timer too, so it fires even if the caller drops the returned pointer.
    timer->m_postId = MainThreadQueue::PostDelayed(seconds, [timer, action] {
        // IsValid is already false inside the action, and Invalidate called there cancels nothing.
        timer->m_postId = 0;
        if (action)
            action();
    });
    return timer;
}

void Timer::Invalidate()
{
    const int postId = m_postId;
    m_postId = 0;
    if (postId != 0)
        MainThreadQueue::Cancel(postId);
}

} // namespace ui
} // namespace port
