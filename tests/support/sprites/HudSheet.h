#pragma once
// The battle interface's sheet (set 152, "ingameui.vt") for pixel tests of the interface: the
// battle unit set's animations kept, its symbols grown to the interface's last one and shaped
// the way the interface places them. Frames are transparent, so the bars under them show;
// the bars' fills and the gauges are 40 x 10; the player gauge hangs left of its point and the
// enemy gauge right of it, so both slide out of their halves as their base is hurt; the clock
// overlay starts at its point, so its clip shows its width; wave markers are 2 x 10 and the
// minimap marks 2 x 2; every other symbol is a 20 x 20 box around its point. Each symbol has
// its own colour (BattleSprites::Color of the set). No GoogleTest here.

#include "tests/support/sprites/BattleSprites.h"
#include "tests/support/sprites/BoxSheet.h"

#include <string>

namespace testsupport {

class HudSheet {
  public:
    // Up to the defence intro's box, the last symbol the battle unit set's animations show.
    static constexpr int kSymbols = BattleSprites::kDefenceIntroBox + 1;
    static constexpr int kBarWidth = 40;
    static constexpr int kBarHeight = 10;
    static constexpr int kBoxSide = 20;

    static BoxColor Color(int symbol);
    // Writes the set and its picture into `folder` over the battle unit set's.
    static bool Write(const std::string& folder);
};

} // namespace testsupport
