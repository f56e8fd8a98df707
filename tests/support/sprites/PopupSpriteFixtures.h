#pragma once
// The sprite sets of the game popups, each symbol a solid box of its own colour on a
// transparent sheet with a frame and an animation of the same number, so drawn faces can be
// read back from pixels:
// - "event2.vt" (id 199), the daily-mission board: symbol 41 the board (700 x 400), 42-44
//   the cell faces and 45-47 the line faces (both centred), 48-55 the bingo line overlays
//   (12 x 12 boxes that land in a row along the board's top left when drawn at the screen
//   centre, OverlayCorner), the others 16 x 16 (stamps 56 and 100: 20 x 20), centred.
// - "lottery.vt" (id 182), the lottery machine: 48 symbols, 0 the body (560 x 300), 46 and 47
//   the cards (180 x 200, so the strip's pitch is 180), the others 24 x 24.
// - "ui_leafshop.vt" (id 166): 41 symbols, 16 the top bar (800 x 40), the others 20 x 20.
// - "character_shop.vt" (id 207): 12 pet pictures of 60 x 60.
// Lottery sets: symbols centred, one frame and one animation per symbol.
// Shared by tests and the sample-bundle tool.

#include "tests/support/sprites/BoxSheet.h"
#include "tests/support/sprites/SpriteFixtureSet.h"
#include "tests/support/sprites/SpriteSheet.h"

#include <string>

namespace testsupport {

class PopupSpriteFixtures {
  public:
    static constexpr int kBoardSymbols = 103;
    static constexpr int kFirstOverlay = 48;
    static constexpr int kOverlays = 8;

    static int BoardWidth(int symbol);
    static int BoardHeight(int symbol);
    static BoxColor BoardColor(int symbol);
    // Top-left corner of overlay frame `frame` (48-55) drawn at (x, y).
    static void OverlayCorner(int frame, double x, double y, double* left, double* top);
    static SpriteFixtureSet BoardSet();
    static SpriteSheet BoardSheet();

    static constexpr int kMachineSymbols = 48;
    static constexpr int kShopIconSymbols = 41;
    static constexpr int kPetSymbols = 12;
    static BoxColor LotteryColor(int set, int symbol);

    // Writes the sets and their sheets into `folder` (a bundle root or "vt/").
    static bool Write(const std::string& folder);
};

} // namespace testsupport
