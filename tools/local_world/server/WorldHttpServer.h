#pragma once
// The local world's plain HTTP server: one request per connection, read under a deadline for
// its whole head and body and at most `maxRequestBytes`, answered even when the client has
// closed its sending side. After the answer the connection is closed gently: what the
// client still sends is read and dropped until it closes or the deadline passes, so a
// refused body does not reset the connection before the client has read the answer.

#include <httplib.h>

#include <chrono>

namespace localworld {

class WorldHttpServer : public httplib::Server {
  public:
    WorldHttpServer(std::chrono::milliseconds requestDeadline, size_t maxRequestBytes)
        : m_requestDeadline(requestDeadline), m_maxRequestBytes(maxRequestBytes)
    {
    }

    // Once bound: room for many connections that wait to be accepted, so a burst of
    // clients is not held back by the small queue the library listens with.
    void WidenAcceptQueue();

  private:
    bool process_and_close_socket(socket_t socket) override;
    static void CloseGently(socket_t socket, std::chrono::steady_clock::time_point deadline);

    std::chrono::milliseconds m_requestDeadline;
    size_t m_maxRequestBytes;
};

} // namespace localworld
