#pragma once
// Base of the game's worker objects: a subclass implements Run as a loop that tests
// IsRunning, starts it once and lets Stop end it. The thread is detached, never joined,
// so the object must outlive its body.

#include <atomic>

class CThread {
  public:
    CThread() = default;
    virtual ~CThread() = default;
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // The thread body.
    virtual void Run() = 0;

    // False (and not running) when the thread cannot be created. The argument is unused.
    bool Start(void* argument = nullptr);
    // Asks the body to end; does not wait.
    void Stop() { m_running = false; }
    bool IsRunning() const { return m_running; }

  private:
    std::atomic<bool> m_running{true};
};
