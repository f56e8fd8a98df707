#pragma once
// The special-offer pet shop's sprite sets as flat boxes of distinct colours, each symbol
// centred on its hot spot with a frame and a looping animation of the same number:
// - 166 "ui_leafshop.vt" (the shop sheet), symbols 0-102: 0 the panel (700 x 360), 31 the
//   top bar (800 x 40), 32 the row (200 x 240), 98 the title (300 x 40), 72 the owned
//   price (80 x 30), 73 the empty slot (180 x 220), 4 and 10 the blue and leaf marks
//   (24 x 24), 100 and 101 the badge and the discount corner (30 x 30), 102 the discount
//   (40 x 20), 1 the equipped mark (20 x 20); the others 16 x 16.
// - 160 "ui1.vt", animations 0-7: 7 the background's corner piece (40 x 40), the others 8 x 8.
// - 155 "result_board.vt", symbols 0-64: 60 and 64 the level marks (30 x 30), the others 8 x 8.
// - 207 "character_shop.vt", animations 0-11: the pet icons by pet type - 1 (60 x 60).
// Written over other fixtures of these ids, so a pet shop test writes them last.

#include "tests/support/sprites/BoxSheet.h"

#include <string>

namespace testsupport {

class PetShopSpriteFixtures {
  public:
    static constexpr int kShopSet = 166;
    static constexpr int kBackgroundSet = 160;
    static constexpr int kLevelMarkSet = 155;
    static constexpr int kIconSet = 207;
    static constexpr int kPanelWidth = 700, kPanelHeight = 360;
    static constexpr int kTopBarHeight = 40;
    static constexpr int kRowWidth = 200, kRowHeight = 240;

    // Width and height of a symbol of one of the four sets.
    static int Width(int set, int symbol);
    static int Height(int set, int symbol);
    static BoxColor Color(int set, int symbol);

    static bool Write(const std::string& folder);
};

} // namespace testsupport
