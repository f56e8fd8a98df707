#pragma once
// The sprite sets of the cinema list and the title's third set, as flat boxes of known
// sizes and distinct colours (symbol, frame and animation i are the same box, centred on
// its hot spot), so pixel tests find every draw:
// - 166 "ui_leafshop.vt": 0 the panel, 65 the check mark, 66 the card, 67/68/69/80 the
//   labels; the others are empty.
// - 170 "cinema_icon.vt": 0-6 and 9 the entry pictures, 7 and 8 the lock overlay.
// - 179 "lobby_button.vt": four small boxes.
// Shared by tests and the sample-bundle tool.

#include "tests/support/sprites/BoxSheet.h"
#include "tests/support/sprites/SpriteFixtureSet.h"
#include "tests/support/sprites/SpriteSheet.h"

#include <string>

namespace testsupport {

class CinemaSpriteFixtures {
  public:
    static constexpr int kPanelSet = 166;
    static constexpr int kPictureSet = 170;
    static constexpr int kLobbyButtonSet = 179;

    static constexpr int kPanelWidth = 640;
    static constexpr int kPanelHeight = 300;
    static constexpr int kCardWidth = 140;
    static constexpr int kCardHeight = 200;
    static constexpr int kCheckSide = 20;
    static constexpr int kLabelWidth = 80;
    static constexpr int kLabelHeight = 20;
    static constexpr int kPictureWidth = 100;
    static constexpr int kPictureHeight = 80;
    static constexpr int kLockSide = 40;

    struct Box {
        int width, height;
        BoxColor color;
    };

    // Entries in the set (0 for an id without a fixture); an empty index is 0 x 0.
    static int Count(int spriteId);
    static Box BoxOf(int spriteId, int index);
    static const char* FileName(int spriteId);
    static SpriteFixtureSet Set(int spriteId);
    static SpriteSheet Sheet(int spriteId);
    // Writes the three sets and their sheets into `folder` (a bundle root or "vt/").
    static bool Write(const std::string& folder);
};

} // namespace testsupport
