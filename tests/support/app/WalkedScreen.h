#pragma once
// A screen or popup of the lobby: how a person opens it from the screen named `from`, how the
// test knows it shows, and the control a person leaves it by (none: a tap beside it, or
// nothing for a banner that goes by itself).

#include "engine/platform/system/VtRect.h"
#include "tests/support/render/FrameWords.h"

#include <functional>
#include <vector>

namespace testsupport {

class MainRoadApp;

struct WalkedScreen {
    const char* name;
    const char* from;
    std::function<void(MainRoadApp&)> open;
    std::function<bool()> shown;
    std::function<VtRect()> wayBack;
    bool goesByItself = false;
    // What else its frame's words must show; none for nothing more.
    std::function<void(const std::vector<ShownWord>&)> alsoShows = nullptr;
    // How a person leaves it when the way back opens something else first; none: a tap on the way back.
    std::function<void(MainRoadApp&)> leave = nullptr;
};

} // namespace testsupport
