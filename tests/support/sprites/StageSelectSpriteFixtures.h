#pragma once
// The sprite sets of the stage map as flat boxes of distinct colours and known sizes, each
// centred on its hot spot, so a test computes where a picture lands and finds it by colour:
// - 21 + w "worldmap_<w>.vt" (a world's background): animation 0, a BackgroundSize box in
//   the world's own colour.
// - 61 "worldmapicon.vt" (markers, badges, stars, plates, dots, arrows, veil pieces):
//   symbols 0-63 with an animation of the same number showing each; sizes by IconSize. The
//   plate (12) hangs from its top-left corner.
// - 186 "comingsoon.vt": frame 0, the over-drag frame at the last world.
// The mode tabs of set 185 and the back button of set 160 come with the currency-bar and
// lobby fixtures. Shared by tests and the sample-bundle tool.

#include "tests/support/sprites/BoxSheet.h"
#include "tests/support/sprites/SpriteFixtureSet.h"

#include <string>

namespace testsupport {

class StageSelectSpriteFixtures {
  public:
    static constexpr int kFirstBackgroundSet = 21;
    static constexpr int kIconSet = 61;
    static constexpr int kEdgeSet = 186;
    static constexpr int kIconSymbols = 64;
    static constexpr int kBackgroundWidth = 700;
    static constexpr int kBackgroundHeight = 400;
    static constexpr int kEdgeWidth = 40;
    static constexpr int kEdgeHeight = 200;

    static BoxColor BackgroundColor(int world);
    // Width and height of an icon-set symbol.
    static int IconWidth(int symbol);
    static int IconHeight(int symbol);
    static BoxColor IconColor(int symbol);
    static BoxColor EdgeColor();
    // Writes the sets of `worlds` worlds and their sheets into `folder`.
    static bool Write(const std::string& folder, int worlds);
};

} // namespace testsupport
