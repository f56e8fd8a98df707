/*
 * Runs the request's bytes through OpenSSL on a non-blocking socket, behind the same calls as the
 * plain stream. Each operation tries its SSL call first and, when that cannot go on, lets
 * WaitAfter poll for what it asked for and tries again. Handshake must succeed before anything is
 * read or written.
 */
#include "tools/local_world/server/TlsRequestStream.h"

#include <algorithm>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <climits>
#include <fcntl.h>
#include <sys/socket.h>

namespace localworld {

namespace {

int ChunkSize(size_t size)
{
    return static_cast<int>(std::min<size_t>(size, INT_MAX));
}

} // namespace

// Without O_NONBLOCK an SSL call could sit in the socket past the deadline. SSL_set_fd leaves the
// descriptor open when the SSL object is freed, so closing it stays with CloseGently.
TlsRequestStream::TlsRequestStream(SSL_CTX* context, socket_t socket, Clock::time_point deadline, size_t maxBytes)
    : RequestStream(socket, deadline, maxBytes), m_ssl(SSL_new(context))
{
    ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
    if (m_ssl)
        SSL_set_fd(m_ssl, socket);
}

TlsRequestStream::~TlsRequestStream()
{
    SSL_free(m_ssl);
}

bool TlsRequestStream::Handshake()
{
    if (!m_ssl)
        return false;
    for (;;) {
        // SSL_get_error also looks at this thread's error queue, so an old entry could make a mere
        // wait look like a failure.
        ERR_clear_error();
        const int result = SSL_accept(m_ssl);
        if (result == 1)
            return m_established = true;
        if (!WaitAfter(result, Deadline()))
            return false;
    }
}

bool TlsRequestStream::WaitAfter(int result, Clock::time_point until) const
{
    // The direction comes from OpenSSL, not from the caller: a read may need to write first, and
    // the reverse.
    switch (SSL_get_error(m_ssl, result)) {
    case SSL_ERROR_WANT_READ:
        return Wait(Direction::Read, until);
    case SSL_ERROR_WANT_WRITE:
        return Wait(Direction::Write, until);
    default:
        return false;
    }
}

ssize_t TlsRequestStream::Receive(char* buffer, size_t size)
{
    for (;;) {
        ERR_clear_error();
        const int result = SSL_read(m_ssl, buffer, ChunkSize(size));
        if (result > 0)
            return result;
        // Only the client's TLS close message is a proper end; a connection that just stops falls
        // through to -1.
        if (SSL_get_error(m_ssl, result) == SSL_ERROR_ZERO_RETURN)
            return 0;
        if (!WaitAfter(result, Deadline()))
            return -1;
    }
}

ssize_t TlsRequestStream::Send(const char* bytes, size_t size)
{
    for (;;) {
        ERR_clear_error();
        // A retry passes the same buffer and size, as OpenSSL requires after an unfinished write.
        const int result = SSL_write(m_ssl, bytes, ChunkSize(size));
        if (result > 0)
            return result;
        if (!WaitAfter(result, WriteLimit()))
            return -1;
    }
}

bool TlsRequestStream::HasReceivedBytes() const
{
    // Decrypted bytes may wait inside OpenSSL while the socket is empty, where poll cannot see
    // them.
    return m_established && SSL_pending(m_ssl) > 0;
}

void TlsRequestStream::EndSending()
{
    // The TLS close message has to leave before the base class shuts the sending side, and it may
    // not be sent before the handshake is done.
    if (m_established) {
        ERR_clear_error();
        SSL_shutdown(m_ssl);
    }
    RequestStream::EndSending();
}

} // namespace localworld
