/*
 * Hands one piece of work at a time to a single lasting thread, with m_work as the slot: Run fills
 * it and waits, Serve runs it and empties it.
 */
#include "tests/support/app/FrameThread.h"

namespace testsupport {

FrameThread::~FrameThread()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void FrameThread::Run(const std::function<void()>& work)
{
    if (!m_thread.joinable())
        m_thread = std::thread(&FrameThread::Serve, this);
    std::unique_lock<std::mutex> lock(m_mutex);
    // Pointing at the caller's object is enough, since Run does not return until Serve has cleared
    // the pointer.
    m_work = &work;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_work == nullptr; });
}

void FrameThread::Serve()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_work != nullptr || m_stopping; });
        // Work is looked at before the stop flag, so work already handed over still runs.
        if (!m_work)
            return;
        lock.unlock();
        (*m_work)();
        lock.lock();
        m_work = nullptr;
        m_changed.notify_all();
    }
}

} // namespace testsupport
