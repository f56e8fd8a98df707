/*
 * Takes over each accepted socket from the HTTP library and runs one request on it through a plain
 * or a TLS stream. The stream lives on the stack of the connection's thread; the TLS context is
 * shared and must outlive them all.
 */
#include "tools/local_world/server/WorldHttpServer.h"

#include "tools/local_world/server/ConnectionThreads.h"
#include "tools/local_world/server/TlsRequestStream.h"

#include <sys/socket.h>

namespace localworld {

WorldHttpServer::WorldHttpServer(std::chrono::milliseconds requestDeadline, size_t maxRequestBytes,
                                 std::unique_ptr<TlsContext> tls)
    : m_requestDeadline(requestDeadline), m_maxRequestBytes(maxRequestBytes), m_tls(std::move(tls))
{
    new_task_queue = [] { return new ConnectionThreads(); };
}

// Calling listen again on a listening socket only changes its queue length, so the socket must be
// bound already.
void WorldHttpServer::WidenAcceptQueue()
{
    ::listen(svr_sock_, SOMAXCONN);
}

bool WorldHttpServer::process_and_close_socket(socket_t socket)
{
    // Set before the handshake, so a slow handshake uses up the request's own time.
    const auto deadline = RequestStream::Clock::now() + m_requestDeadline;
    bool connectionClosed = false;
    if (!m_tls) {
        RequestStream stream(socket, deadline, m_maxRequestBytes);
        const bool answered = process_request(stream, true, connectionClosed, nullptr);
        stream.CloseGently();
        return answered;
    }
    TlsRequestStream stream(m_tls->Native(), socket, deadline, m_maxRequestBytes);
    // A failed handshake skips the request, but the socket still has to be closed below.
    const bool answered = stream.Handshake() && process_request(stream, true, connectionClosed, nullptr);
    stream.CloseGently();
    return answered;
}

} // namespace localworld
