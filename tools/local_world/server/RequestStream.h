#pragma once
// The socket of one plain request as the local world reads and answers it. Reads wait no
// longer than the request's deadline, which covers the whole head and body however slowly
// the bytes arrive, and stop after `maxBytes`. Writes wait for room on the socket only, so a
// client that closed its sending side after a complete request still gets its answer.
// TlsRequestStream carries the same request over TLS, through the byte calls below.

#include <httplib.h>

#include <chrono>
#include <string>

namespace localworld {

class RequestStream : public httplib::Stream {
  public:
    using Clock = std::chrono::steady_clock;

    RequestStream(socket_t socket, Clock::time_point deadline, size_t maxBytes);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return m_socket; }

    // Ends the connection after the answer, gently: nothing more is sent, what the client
    // still sends is read and dropped until it closes or the deadline passes, so a refused
    // body does not reset the connection before the client has read the answer. Then the
    // socket is closed.
    void CloseGently();

  protected:
    enum class Direction { Read, Write };

    // Waits until the socket has bytes (or its end) to read; false once the deadline passes.
    bool WaitToRead() const { return Wait(Direction::Read, m_deadline); }
    // Waits until the socket has room to write; false after the write timeout.
    bool WaitToWrite() const { return Wait(Direction::Write, WriteLimit()); }
    // False once `until` passes first.
    bool Wait(Direction direction, Clock::time_point until) const;
    Clock::time_point Deadline() const { return m_deadline; }
    // How long one write may wait for the client to make room, from now.
    static Clock::time_point WriteLimit() { return Clock::now() + kWriteTimeout; }

    // At most `size` bytes of the request: the count, 0 at its end, -1 at the deadline or
    // on an error.
    virtual ssize_t Receive(char* buffer, size_t size);
    // Some of `size` bytes of the answer: the count, -1 when they cannot be sent.
    virtual ssize_t Send(const char* bytes, size_t size);
    // Whether bytes were received that Receive gives without waiting.
    virtual bool HasReceivedBytes() const { return false; }
    // Tells the client that nothing more is sent.
    virtual void EndSending();

  private:
    static constexpr size_t kBufferBytes = 4096;
    static constexpr std::chrono::seconds kWriteTimeout{5};

    ssize_t Refill();

    socket_t m_socket;
    Clock::time_point m_deadline;
    size_t m_bytesLeft;
    char m_buffer[kBufferBytes];
    size_t m_begin = 0;
    size_t m_end = 0;
};

} // namespace localworld
