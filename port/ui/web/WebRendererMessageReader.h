#pragma once
// Reads the messages of a byte stream between the game and its page renderer, as outside
// data: bytes arrive in pieces of any size; each frame's length is checked against the
// reader's longest body before it is waited for, and its body must hold exactly its kind's
// fields (every length within the body, every text within its kind's cap, every number
// finite). A stream that breaks any of that is broken for good, with the reason. What was
// read is let go at the next Append.

#include "port/ui/web/WebRendererMessage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace port {
namespace ui {

class WebRendererMessageReader {
  public:
    enum class Status { Waiting, Message, Broken };

    explicit WebRendererMessageReader(uint32_t maxBodyBytes = WebRendererMessage::kMaxBodyBytes);

    void Append(const char* bytes, size_t size);
    // The bytes the reader holds.
    size_t Held() const { return m_buffer.size(); }
    // The next whole message, if one has arrived.
    Status Next(WebRendererMessage* message);
    // Why the stream is broken; "" while it is not.
    const std::string& Why() const { return m_why; }

  private:
    Status Break(const char* why);
    bool ReadBody(const char* body, size_t size, WebRendererMessage* message) const;

    uint32_t m_maxBodyBytes;
    std::string m_buffer;
    size_t m_read = 0;
    std::string m_why;
};

} // namespace ui
} // namespace port
