#include "tools/local_world/server/WorldHttpServer.h"

#include "tools/local_world/server/RequestStream.h"

#include <sys/socket.h>
#include <unistd.h>

namespace localworld {

void WorldHttpServer::WidenAcceptQueue()
{
    ::listen(svr_sock_, SOMAXCONN);
}

bool WorldHttpServer::process_and_close_socket(socket_t socket)
{
    const auto deadline = RequestStream::Clock::now() + m_requestDeadline;
    RequestStream stream(socket, deadline, m_maxRequestBytes);
    bool connectionClosed = false;
    const bool answered = process_request(stream, true, connectionClosed, nullptr);
    CloseGently(socket, deadline);
    return answered;
}

void WorldHttpServer::CloseGently(socket_t socket, std::chrono::steady_clock::time_point deadline)
{
    ::shutdown(socket, SHUT_WR);
    char dropped[4096];
    while (RequestStream::WaitToRead(socket, deadline) && ::recv(socket, dropped, sizeof dropped, 0) > 0) {
    }
    ::close(socket);
}

} // namespace localworld
