#pragma once
// A one-shot timer over the main-thread queue's delayed posts: the action runs once on
// the main thread after the delay, unless the timer was invalidated first. The pending
// post holds the action, and with it whatever the action captures, until it runs or is
// invalidated, so a timer keeps its target alive the way the platform's timers do.
// Contract: main thread.

#include <functional>
#include <memory>

namespace port {
namespace ui {

class Timer {
  public:
    using Action = std::function<void()>;

    static std::shared_ptr<Timer> ScheduledTimer(double seconds, Action action);

    // Drops the pending action; nothing happens once it ran.
    void Invalidate();
    // Scheduled and neither fired nor invalidated.
    bool IsValid() const { return m_postId != 0; }

  private:
    int m_postId = 0;
};

} // namespace ui
} // namespace port
