#pragma once
// The offer popups' sprite set 199 "event2.vt" as flat boxes of known sizes and distinct
// colours, each centred on its drawing point (symbol, frame and animation i are the same
// box), so tests know where buttons lie and pixel tests find every draw:
// - frames: 19 the sale offer (640 x 400), 101 its event-goods layout (700 x 420), 106 the
//   web-view offer (780 x 460), 32 the second-world invitation (700 x 420) and 33 its pressed
//   go button (310 x 80), 34 the soul recommendation background (700 x 420);
// - panels: 20 (200 x 160), 39 and 40 (200 x 120), 110 and 111 (180 x 60), the web-view
//   button size 112 (180 x 60), the shop button 108 and 109 (180 x 60);
// - the cross 2 (30 x 30), the recommendation buttons 36 and 37 (250 x 60);
// - every other box a 24 x 24 icon.
// Shared by tests and the sample-bundle tool.

#include "tests/support/sprites/BoxSheet.h"
#include "tests/support/sprites/SpriteFixtureSet.h"
#include "tests/support/sprites/SpriteSheet.h"

#include <string>

namespace testsupport {

class EventSpriteFixtures {
  public:
    static constexpr int kSet = 199;
    static constexpr int kSymbols = 113;
    static constexpr const char* kFileName = "event2.vt";

    struct Box {
        int width, height;
        BoxColor color;
    };

    static Box BoxOf(int symbol);
    static SpriteFixtureSet Set();
    static SpriteSheet Sheet();
    // The set and its sheet into `folder`.
    static bool Write(const std::string& folder);
};

} // namespace testsupport
