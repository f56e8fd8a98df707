#pragma once
// The general pasteboard's text: the SDL clipboard under the window backend, a recorded
// text otherwise. Main thread only.

#include <string>

namespace port {
namespace ui {

class Pasteboard {
  public:
    static std::string String();
    static void SetString(const std::string& text);
};

} // namespace ui
} // namespace port
