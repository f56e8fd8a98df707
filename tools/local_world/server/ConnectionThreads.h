#pragma once
// How a listener of the local world runs its connections: each on a thread of its own, so
// a slow client holds up nothing but its own connection (its deadline ends it). Threads are
// kept for later connections once made, up to kMaxThreads; a connection beyond that waits
// for the first thread to come free. Shutting down waits for the connections running.

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace localworld {

class ConnectionThreads : public httplib::TaskQueue {
  public:
    static constexpr size_t kMaxThreads = 512;

    ConnectionThreads() = default;
    ~ConnectionThreads() override;
    ConnectionThreads(const ConnectionThreads&) = delete;
    ConnectionThreads& operator=(const ConnectionThreads&) = delete;

    void enqueue(std::function<void()> connection) override;
    void shutdown() override;

  private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_waiting;
    std::deque<std::function<void()>> m_connections;
    std::vector<std::thread> m_threads;
    size_t m_idle = 0;
    bool m_stopping = false;
};

} // namespace localworld
