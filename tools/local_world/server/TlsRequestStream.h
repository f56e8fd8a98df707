#pragma once
// The socket of one request over TLS, as RequestStream reads and answers a plain one: the
// handshake, the request's head and body all within the request's deadline, however slowly
// the client sends, on a socket that never blocks.

#include "tools/local_world/server/RequestStream.h"

struct ssl_ctx_st;
struct ssl_st;

namespace localworld {

class TlsRequestStream : public RequestStream {
  public:
    TlsRequestStream(ssl_ctx_st* context, socket_t socket, Clock::time_point deadline, size_t maxBytes);
    ~TlsRequestStream() override;
    TlsRequestStream(const TlsRequestStream&) = delete;
    TlsRequestStream& operator=(const TlsRequestStream&) = delete;

    // The server's side of the handshake; false when it fails or the deadline passes first.
    bool Handshake();

  private:
    ssize_t Receive(char* buffer, size_t size) override;
    ssize_t Send(const char* bytes, size_t size) override;
    bool HasReceivedBytes() const override;
    void EndSending() override;
    // After an OpenSSL call answered `result`: waits, until `until`, for what it wants;
    // false when it failed or the wait ended without it.
    bool WaitAfter(int result, Clock::time_point until) const;

    ssl_st* m_ssl;
    bool m_established = false;
};

} // namespace localworld
