#pragma once
// A client of the world's plain port that sends exactly the bytes a test gives it, as a
// slow or broken client would. Every wait is capped by the shared wait limit; the socket
// is closed when the connection is destroyed.

#include <chrono>
#include <string>

namespace localworldtest {

class RawConnection {
  public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return m_socket >= 0; }
    // False when the world has closed the connection.
    bool Send(const std::string& bytes);
    // Closes the sending side only, as a client does after a complete request.
    void CloseSending();
    // True when the world has sent something or closed the connection within `wait`.
    bool HasNews(std::chrono::milliseconds wait) const;
    // Everything the world sends until it closes the connection.
    std::string ReceiveUntilClosed();
    // The connected socket, for a layer on top (TlsConnection).
    int Socket() const { return m_socket; }

  private:
    int m_socket = -1;
};

} // namespace localworldtest
