#pragma once
// Reads the messages of a byte stream between the game and its page renderer, as outside
// data: bytes arrive in pieces of any size; each frame's length is checked against
// WebRendererMessage::kMaxBodyBytes before it is waited for, and its body must hold
// exactly its kind's fields (every length within the body, every number finite). A stream
// that breaks any of that is broken for good, with the reason.

#include "port/ui/web/WebRendererMessage.h"

#include <cstddef>
#include <string>

namespace port {
namespace ui {

class WebRendererMessageReader {
  public:
    enum class Status { Waiting, Message, Broken };

    void Append(const char* bytes, size_t size);
    // The next whole message, if one has arrived.
    Status Next(WebRendererMessage* message);
    // Why the stream is broken; "" while it is not.
    const std::string& Why() const { return m_why; }

  private:
    Status Break(const char* why);
    bool ReadBody(const char* body, size_t size, WebRendererMessage* message) const;

    std::string m_buffer;
    size_t m_read = 0;
    std::string m_why;
};

} // namespace ui
} // namespace port
