#pragma once
// The social hub's sprite sets as flat boxes of distinct colours, each symbol with a frame
// and a looping animation of the same number, centred on its hot spot:
// - "ui_kakao2.vt" (id 187), the social sheet: symbols 0-141, 0 the panel backdrop
//   (640 x 400), 1 the panel (600 x `panelHeight`), 12 a friend row (540 x 80), 69 the
//   empty-list row (540 x 60), 127 the back button (60 x 40), 101 and 103 the defence
//   buttons (120 x 40), 122 and 108 the defence badges (80 x 30, 60 x 30), 117 the badge
//   mark (20 x 20); the others 24 x 24.
// - "petface.vt" (id 189), "blueleaf.vt" (id 185) and "stageselect.vt" (id 159): symbols
//   0-63 of 30 x 30.

#include "tests/support/sprites/BoxSheet.h"

#include <string>

namespace testsupport {

class SocialSpriteFixtures {
  public:
    static constexpr int kSheetSymbols = 142;
    static constexpr int kSmallSetSymbols = 64;
    static constexpr int kPanelWidth = 600;
    // Short enough for the hub to keep its standard centre on an 800 x 480 screen.
    static constexpr int kPanelHeight = 360;
    static constexpr int kRowHeight = 80;
    static constexpr int kEmptyRowHeight = 60;

    static BoxColor SheetColor(int symbol);

    // Writes the four sets and their pictures into `folder`.
    static bool Write(const std::string& folder, int panelHeight = kPanelHeight);
};

} // namespace testsupport
