#pragma once
// The currency shop's sheet, set 166 "ui_leafshop.vt", as flat boxes of known sizes and
// distinct colours, each centred on its drawing point (symbol, frame and animation i are the
// same box), so tests know where rows lie and pixel tests find every draw:
// - 0 the background (700 x 340), 1 the top bar (800 x 60, its height places the background),
//   2 a row (280 x 260), 3 the bonus plate (60 x 24);
// - the product icons 4-9 (blue), 10-15 (leaf) and 93-98 (soul), 48 x 48;
// - 30 the dollar mark (12 x 20), 109 the price plate (140 x 30);
// - 32 the special offers' card (200 x 240), one offer's place in their row;
// - the indexes neither the shop nor the cinema list draws are the options screen's frames
//   (LobbySpriteFixtures::OptionsFrame), and animation 2, the options rows' switch, shows
//   frame 113, the options sheet's switch (the shop's frame 2 stays the row); so one file
//   serves all three screens in the sample bundle;
// - 112 the options screen's help panel (360 x 370) with its five page buttons (symbols
//   114-118) and its close (119) over it, where the screen lays them out;
// - 120 the special offers' equipped mark (80 x 20), shown by animation 1 over an offer's card
//   at its upper right, clear of the name, the level and the pet (frame 1 stays the top bar).
// The shop's top bar (set 160, animation 7) and currency icons (set 185) are the lobby's and
// the currency bar's fixtures. Shared by tests and the sample-bundle tool.

#include "tests/support/sprites/BoxSheet.h"

#include <string>

namespace testsupport {

class ShopSpriteFixtures {
  public:
    static constexpr int kSet = 166;
    static constexpr int kFrames = 114;
    static constexpr const char* kFileName = "ui_leafshop.vt";
    static constexpr int kBackground = 0, kTopBar = 1, kRow = 2, kBonus = 3, kDollar = 30, kPrice = 109;
    static constexpr int kOfferCard = 32;
    static constexpr int kSwitchAnimation = 2, kSwitchFrame = 113;
    static constexpr int kHelpPanel = 112, kFirstHelpPage = 114, kHelpClose = 119;
    static constexpr int kEquippedAnimation = 1, kEquippedMark = 120;

    struct Box {
        int width, height;
        BoxColor color;
    };

    static Box BoxOf(int frame);
    // The set and its sheet into `folder` (a bundle root or "vt/").
    static bool Write(const std::string& folder);
};

} // namespace testsupport
