#pragma once
// The sprite sets of the stage map as flat boxes of distinct colours and known sizes, each
// centred on its hot spot, so a test computes where a picture lands and finds it by colour:
// - 21 + w "worldmap_<w>.vt" (a world's background): animation 0, a BackgroundSize box in
//   the world's own colour.
// - 61 "worldmapicon.vt" (markers, badges, stars, plates, dots, arrows, veil pieces):
//   symbols 0-63 with an animation of the same number showing each; sizes by IconSize. The
//   plate (12) hangs from its top-left corner.
// - 186 "comingsoon.vt": frame 0, the over-drag frame at the last world.
// - 201 "skill_icon.vt" (the skill cards): symbols 0-24 (SkillBox), hot spot at the
//   top-left corner: 0 the card frame (a strip along the top), 1 the highlight, 2 the used-up
//   mark, 3 + s the owned and 14 + s the not-owned icon of skill s (50, 46 or 42 wide by
//   s mod 3).
// - 202 "evolution_cha.vt": the army portraits of the battle fixtures.
// The deck page's pictures of set 160 (DeckBox, with symbol 122 the skill name plate) are
// written with the lobby's set 160; the first frame of its animation 3 (the pages'
// background) has 24 layers, layer 23 at NamePlatePoint. Its
// animations DeckAnimations show a box of their own, apart from the symbol of that number.
// The mode tabs of set 185 and the back button of set 160 come with the currency-bar and
// lobby fixtures. Shared by tests and the sample-bundle tool.

#include "engine/platform/system/VtPoint.h"
#include "tests/support/sprites/BoxSheet.h"
#include "tests/support/sprites/SpriteFixtureSet.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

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

    static constexpr int kSkillSet = 201;
    static constexpr int kSkillSymbols = 25;
    static constexpr int kNamePlateSymbol = 122;
    static constexpr size_t kNamePlateLayer = 23;
    static constexpr int kPageSet = 160;
    // Set 160's animation a shows box kFirstDeckAnimationBox + a.
    static constexpr int kFirstDeckAnimationBox = 200;
    static constexpr int kDeckBoxes = kFirstDeckAnimationBox + 59;
    // Animations 2-5, the deck pages' backgrounds, all show animation 2's box.
    static constexpr int kPageBackground = 2;
    // A skill-sheet symbol's box (0 x 0 for an unused one), hot spot top-left.
    static SheetBox SkillBox(int symbol);
    static VtPoint NamePlatePoint();
    // A box of set 160 the deck pages draw, by symbol, or by kFirstDeckAnimationBox + animation.
    static std::optional<SheetBox> DeckBox(int index);
    static BoxColor DeckColor(int index);
    // Points the deck screen's animations of a set-160 fixture (DeckAnimations) at their own boxes.
    static void RouteDeckAnimations(SpriteFixtureSet* set);
    static const std::vector<int>& DeckAnimations();

    // Set 159's animations of the stage information panel, hot spot at the top-left corner
    // unless centred: 0 the panel (560 x 260), 1 the reward row (560 x 60), 4-7 backdrops
    // (120 x 80 + 10 b), the reward pieces 43-47 and the best-score box pieces 48-56.
    static constexpr int kPanelBoxes = 57;
    static SheetBox PanelBox(int animation);
    static BoxColor PanelColor(int animation);
    // Writes the sets of `worlds` worlds and their sheets into `folder`.
    static bool Write(const std::string& folder, int worlds);
};

} // namespace testsupport
