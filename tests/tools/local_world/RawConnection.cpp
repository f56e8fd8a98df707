/*
 * Opens a TCP connection to a loopback port and moves raw bytes over it. The constructor reports
 * failure only through m_socket, where -1 means no connection, so that has to be checked before
 * sending. Receiving polls before each read, so a silent peer cannot hang the caller.
 */
#include "tests/tools/local_world/RawConnection.h"

#include "tests/support/app/WaitLimit.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace localworldtest {

RawConnection::RawConnection(int port)
{
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_socket >= 0 && ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(m_socket);
        // Forgetting the closed descriptor keeps the destructor from closing a number the process
        // may have reused.
        m_socket = -1;
    }
}

RawConnection::~RawConnection()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

bool RawConnection::Send(const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a write to a closed peer return an error instead of raising SIGPIPE,
        // which would end the process.
        const ssize_t count = ::send(m_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return false;
        sent += static_cast<size_t>(count);
    }
    return true;
}

void RawConnection::CloseSending()
{
    ::shutdown(m_socket, SHUT_WR);
}

bool RawConnection::HasNews(std::chrono::milliseconds wait) const
{
    pollfd entry{m_socket, POLLIN, 0};
    return ::poll(&entry, 1, static_cast<int>(wait.count())) > 0;
}

std::string RawConnection::ReceiveUntilClosed()
{
    const auto limit = std::chrono::milliseconds(static_cast<long long>(testsupport::kWaitLimitSeconds * 1000));
    std::string received;
    char buffer[4096];
    for (;;) {
        // The limit starts afresh for each chunk, so it bounds silence, not the total time.
        if (!HasNews(limit))
            return received + "<no end within the wait limit>";
        const ssize_t count = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (count <= 0)
            return received;
        received.append(buffer, static_cast<size_t>(count));
    }
}

} // namespace localworldtest
