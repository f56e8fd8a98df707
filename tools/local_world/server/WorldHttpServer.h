#pragma once
// The local world's HTTP server, plain or over TLS: one request per connection, each
// connection on a thread of its own (ConnectionThreads); the request (with the TLS
// handshake) read under a deadline for its whole head and body and at most
// `maxRequestBytes`, answered even when the client has closed its sending side. After the
// answer the connection is closed gently (RequestStream::CloseGently).

#include "tools/local_world/server/TlsContext.h"

#include <httplib.h>

#include <chrono>
#include <memory>

namespace localworld {

class WorldHttpServer : public httplib::Server {
  public:
    // Over TLS with `tls`, plain without.
    WorldHttpServer(std::chrono::milliseconds requestDeadline, size_t maxRequestBytes,
                    std::unique_ptr<TlsContext> tls = nullptr);

    // Once bound: room for many connections that wait to be accepted, so a burst of
    // clients is not held back by the small queue the library listens with.
    void WidenAcceptQueue();

  private:
    bool process_and_close_socket(socket_t socket) override;

    std::chrono::milliseconds m_requestDeadline;
    size_t m_maxRequestBytes;
    std::unique_ptr<TlsContext> m_tls;
};

} // namespace localworld
