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
};

} // namespace ui
} // namespace port
