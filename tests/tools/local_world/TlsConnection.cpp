#include "tests/tools/local_world/TlsConnection.h"

#include <openssl/ssl.h>

#include <fcntl.h>

namespace localworldtest {

TlsConnection::TlsConnection(int port) : m_raw(port), m_context(SSL_CTX_new(TLS_client_method()))
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &m_pipeAction);
    if (!m_raw.Connected() || !m_context)
        return;
    SSL_CTX_set_verify(m_context, SSL_VERIFY_NONE, nullptr);
    m_ssl = SSL_new(m_context);
    m_established = m_ssl && SSL_set_fd(m_ssl, m_raw.Socket()) == 1 && SSL_connect(m_ssl) == 1;
    // From here on a look for news takes what the socket holds and waits for no more.
    ::fcntl(m_raw.Socket(), F_SETFL, ::fcntl(m_raw.Socket(), F_GETFL) | O_NONBLOCK);
}

TlsConnection::~TlsConnection()
{
    SSL_free(m_ssl);
    SSL_CTX_free(m_context);
    ::sigaction(SIGPIPE, &m_pipeAction, nullptr);
}

bool TlsConnection::Send(const std::string& bytes)
{
    return m_established && SSL_write(m_ssl, bytes.data(), static_cast<int>(bytes.size())) > 0;
}

bool TlsConnection::HasNews(std::chrono::milliseconds wait) const
{
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // Records after the handshake that carry no data (session tickets) are no news.
        char byte = 0;
        const int peeked = SSL_peek(m_ssl, &byte, 1);
        if (peeked > 0 || SSL_get_error(m_ssl, peeked) != SSL_ERROR_WANT_READ)
            return true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !m_raw.HasNews(left))
            return false;
    }
}

} // namespace localworldtest
