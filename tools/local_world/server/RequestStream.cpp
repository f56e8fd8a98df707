/*
 * Carries one request's bytes between a socket and the HTTP library under a time limit and a byte
 * limit. The library's small reads are served from a buffer that Refill tops up through the
 * virtual Receive, while writes go straight to the virtual Send, so a subclass can change the
 * transport and keep the limits. CloseGently must come last, as it closes the socket.
 */
#include "tools/local_world/server/RequestStream.h"

#include <algorithm>

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace localworld {

namespace {

using Clock = RequestStream::Clock;

// Polls for `events` until `deadline`; true when one of them is ready.
bool WaitFor(socket_t socket, short events, Clock::time_point deadline)
{
    for (;;) {
        // Worked out anew on each turn, so a poll cut short by a signal does not extend the wait.
        // Less than one whole millisecond rounds to 0 and counts as passed.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd entry{socket, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
        // POLLHUP counts as ready because a read can then still fetch the remaining bytes or the
        // end of the stream. POLLERR and POLLNVAL fail the wait even beside a wanted event.
        if (ready > 0)
            return (entry.revents & (events | POLLHUP)) != 0 && (entry.revents & (POLLERR | POLLNVAL)) == 0;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// The listeners are on 127.0.0.1 only: every address is IPv4.
void AddressOf(const sockaddr_storage& address, std::string& ip, int& port)
{
    // Leaves `ip` and `port` as the caller set them.
    if (address.ss_family != AF_INET)
        return;
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    ip = text;
    port = ntohs(v4.sin_port);
}

} // namespace

RequestStream::RequestStream(socket_t socket, Clock::time_point deadline, size_t maxBytes)
    : m_socket(socket), m_deadline(deadline), m_bytesLeft(maxBytes)
{
}

bool RequestStream::Wait(Direction direction, Clock::time_point until) const
{
    return WaitFor(m_socket, direction == Direction::Read ? POLLIN : POLLOUT, until);
}

bool RequestStream::is_readable() const
{
    // The cheap checks come first: bytes held here or by the subclass may be the last ones, and
    // polling the socket for more would then wait until the deadline.
    return m_begin < m_end || HasReceivedBytes() || WaitToRead();
}

bool RequestStream::is_writable() const
{
    return WaitToWrite();
}

ssize_t RequestStream::read(char* ptr, size_t size)
{
    if (m_begin == m_end) {
        const ssize_t received = Refill();
        if (received <= 0)
            return received;
    }
    const size_t count = std::min(size, m_end - m_begin);
    std::memcpy(ptr, m_buffer + m_begin, count);
    m_begin += count;
    return static_cast<ssize_t>(count);
}

// The bytes received, 0 at the end of the stream, -1 at the deadline, past the byte limit
// or on an error.
ssize_t RequestStream::Refill()
{
    // Reaching the limit reads as an error, not as the end. With 5000 bytes allowed, refills take
    // at most 4096 and then 904, and the next one gives -1.
    if (m_bytesLeft == 0)
        return -1;
    const ssize_t received = Receive(m_buffer, std::min(kBufferBytes, m_bytesLeft));
    if (received <= 0)
        return received;
    m_bytesLeft -= static_cast<size_t>(received);
    m_begin = 0;
    m_end = static_cast<size_t>(received);
    return received;
}

ssize_t RequestStream::Receive(char* buffer, size_t size)
{
    if (!WaitToRead())
        return -1;
    ssize_t received = -1;
    do {
        received = ::recv(m_socket, buffer, size, 0);
    } while (received < 0 && errno == EINTR);
    return received;
}

ssize_t RequestStream::write(const char* ptr, size_t size)
{
    return Send(ptr, size);
}

ssize_t RequestStream::Send(const char* bytes, size_t size)
{
    if (!WaitToWrite())
        return -1;
    ssize_t sent = -1;
    do {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; the SIGPIPE it
        // would otherwise raise ends the process by default.
        sent = ::send(m_socket, bytes, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent;
}

void RequestStream::EndSending()
{
    ::shutdown(m_socket, SHUT_WR);
}

void RequestStream::CloseGently()
{
    EndSending();
    char dropped[4096];
    // Calls recv directly, not Receive, so under TLS the bytes are dropped without being
    // decrypted, and they do not count against m_bytesLeft.
    while (WaitToRead() && ::recv(m_socket, dropped, sizeof dropped, 0) > 0) {
    }
    ::close(m_socket);
}

void RequestStream::get_remote_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        AddressOf(address, ip, port);
}

void RequestStream::get_local_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        AddressOf(address, ip, port);
}

} // namespace localworld
