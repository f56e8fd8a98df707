#pragma once
// A TLS client of the world's TLS port over a RawConnection: it completes the handshake
// (trusting any certificate) and then sends exactly the bytes a test gives it, as a slow
// client would once the handshake is done. Every wait is capped by the shared wait limit.
// While it lives, a write to a connection the world closed fails instead of raising SIGPIPE.

#include "tests/tools/local_world/RawConnection.h"

#include <chrono>
#include <csignal>
#include <string>

struct ssl_ctx_st;
struct ssl_st;

namespace localworldtest {

class TlsConnection {
  public:
    explicit TlsConnection(int port);
    ~TlsConnection();
    TlsConnection(const TlsConnection&) = delete;
    TlsConnection& operator=(const TlsConnection&) = delete;

    // True once the handshake has completed.
    bool Established() const { return m_established; }
    // False when the world has closed the connection.
    bool Send(const std::string& bytes);
    // True when the world has sent data or closed the connection within `wait`.
    bool HasNews(std::chrono::milliseconds wait) const;

  private:
    struct sigaction m_pipeAction {};
    RawConnection m_raw;
    ssl_ctx_st* m_context = nullptr;
    ssl_st* m_ssl = nullptr;
    bool m_established = false;
};

} // namespace localworldtest
