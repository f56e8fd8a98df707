#pragma once
// The socket of one plain request as the local world reads and answers it. Reads wait no
// longer than the request's deadline, which covers the whole head and body however slowly
// the bytes arrive, and stop after `maxBytes`. Writes wait for room on the socket only, so a
// client that closed its sending side after a complete request still gets its answer.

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

    // Waits until the socket has bytes (or its end) to read; false once `deadline` passes.
    static bool WaitToRead(socket_t socket, Clock::time_point deadline);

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
