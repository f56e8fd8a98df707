/*
 * Feeds queued connections to a growing set of worker threads. One mutex guards the queue, the
 * threads, the idle count and the stop flag.
 */
#include "tools/local_world/server/ConnectionThreads.h"

namespace localworld {

ConnectionThreads::~ConnectionThreads()
{
    shutdown();
}

void ConnectionThreads::enqueue(std::function<void()> connection)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connections.push_back(std::move(connection));
    // An idle thread counts as idle until it has woken, so the count is compared with the whole
    // queue: with one idle thread and two queued connections, a new thread is made.
    if (m_idle >= m_connections.size() || m_threads.size() >= kMaxThreads)
        m_waiting.notify_one();
    else
        m_threads.emplace_back([this] { Run(); });
}

void ConnectionThreads::shutdown()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        // Taking the threads out makes a second call, as from the destructor, join nothing.
        threads.swap(m_threads);
    }
    m_waiting.notify_all();
    // Joined without the lock, which the workers need in order to finish.
    for (std::thread& thread : threads)
        thread.join();
}

void ConnectionThreads::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_waiting.wait(lock, [this] { return m_stopping || !m_connections.empty(); });
        --m_idle;
        // Stopping ends a thread only once the queue is empty, so connections already queued are
        // still served.
        if (m_connections.empty())
            return;
        std::function<void()> connection = std::move(m_connections.front());
        m_connections.pop_front();
        // Released while the connection runs, so that other threads can queue and take work.
        lock.unlock();
        connection();
        lock.lock();
    }
}

} // namespace localworld
