#pragma once
// Writes a message between the game and its page renderer as one frame (WebRendererMessage
// gives the layout).

#include <string>

namespace port {
namespace ui {

struct WebRendererMessage;

class WebRendererMessageWriter {
  public:
    // The frame; "" when the body would pass WebRendererMessage::kMaxBodyBytes.
    static std::string Frame(const WebRendererMessage& message);
    // The frame in two parts, so that a page or picture is moved rather than copied: all of
    // it up to the message's byte string, then that string, moved out of the message (empty
    // for a kind without one). False when the body would pass the limit.
    static bool FrameMoving(WebRendererMessage&& message, std::string* head, std::string* bytes);
};

} // namespace ui
} // namespace port
