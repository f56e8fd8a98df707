#pragma once
// The co-op screens' sprite sets as flat boxes of distinct colours, each symbol with a
// frame and a looping animation of the same number, centred on its hot spot:
// - "ui_sng.vt" (id 165), symbols 0-79: 0 the co-op frame (700 x 300), 3 the scroll bar
//   (20 x 200), 4 its knob (20 x 20), 5 and 6 the list headers (400 x 20), 7 the name plate
//   (160 x 30), 8 and 9 the HP bar and fill (200 x 10), 11 and 12 the rate bar and fill
//   (100 x 10), 16-19 the action faces (100 x 50), 20 the reward panel (700 x 400), 21 its
//   ranking header (300 x 40), 22 the reward box (200 x 100), 23 a ranking row (300 x 60),
//   24 the second box (200 x 120), 25 the notice strip (180 x 30), 26 the item row
//   (180 x 40), 27 and 28 the collect faces (120 x 40), 57 the icon frame (40 x 40),
//   30 and 32 the search section labels (200 x 30), 31 the invite strip (300 x 30), 33 a
//   friend or search row (400 x 60), 34-39 and 47-56 the row and search faces (80 x 40),
//   40 the friend counter and 43-46 the friend section labels (200 x 30), 41 and 42 the
//   add-maximum faces (100 x 40), 59-70 the level badges (40 x 40),
//   74 the participants window (360 x 260), 75 a participant row (300 x 60), 76 and 77 the
//   share bar and fill (100 x 10), 78 the place badge (20 x 20); the others 24 x 24.
// - "ui_sng_list.vt" (id 183), symbols 0-9: the attack rows of each world (500 x 80).

#include "tests/support/sprites/BoxSheet.h"

#include <string>

namespace testsupport {

class CoopSpriteFixtures {
  public:
    static constexpr int kCoopSymbols = 80;
    static constexpr int kRowSymbols = 10;
    static constexpr int kRowWidth = 500;
    static constexpr int kRowHeight = 80;

    static BoxColor CoopColor(int symbol);
    static BoxColor RowColor(int world);
    // Width and height of the co-op set's symbol.
    static int CoopWidth(int symbol);
    static int CoopHeight(int symbol);

    // Writes both sets and their pictures into `folder`.
    static bool Write(const std::string& folder);
};

} // namespace testsupport
