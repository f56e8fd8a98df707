#pragma once
// The sprite sets of the social cards (friend battle, ranking, invites), each symbol a solid box of its
// own colour with one frame and one looping animation of the same number, centred on its
// hot spot, so drawn faces can be read back from pixels:
// - "vs_popup.vt" (id 191), the friend-battle panels: symbols 0 and 1 the panels (560 x 340),
//   11 and 12 the OK button (150 x 44), the others 40 x 40.
// - "petface.vt" (id 189), the grade badges: 10 symbols of 30 x 30.
// - "ui_kakao2.vt" (id 187), the ranking cards: 120 symbols, 104 the detail card
//   (420 x 320), 85 and 86 the OK button (150 x 60), the others 24 x 24.
// - "event.vt" (id 193), the invite card: 16 symbols, 0 the card (700 x 400), the others 30 x 30.
// Shared by tests and the sample-bundle tool.

#include "tests/support/sprites/BoxSheet.h"

#include <string>

namespace testsupport {

class SocialCardSpriteFixtures {
  public:
    static constexpr int kPanelSymbols = 14;
    static constexpr int kBadgeSymbols = 10;
    static constexpr int kCardSymbols = 120;
    static constexpr int kInviteSymbols = 16;

    static BoxColor PanelColor(int symbol);
    static BoxColor CardColor(int symbol);
    static BoxColor InviteColor(int symbol);

    // Writes the four sets and their sheets into `folder` (a bundle root or "vt/").
    static bool Write(const std::string& folder);
};

} // namespace testsupport
