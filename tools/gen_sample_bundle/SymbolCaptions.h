#pragma once
// The captions a few sample panels carry beside the numbers their screens draw over them, so a
// person can tell what each number is: the result panel's stage, experience, blue, clear times,
// score parts and retry cost, the reward row's bag slots, the stage information's world and stage,
// the hero's new level, the battle's summon costs, speed, rival's best and score, the daily missions' line rewards, the
// pet screens' counts and stats, the equipment panels' comparison rows, the upgrade question's values
// now and after, the upgrade result's value after and its band between the lines before and after with the new
// bonus, the friend ranking's ranks, the deck start's soul cost, the automatic equipment
// result's stat column, the pet combination page's back button and the lottery's heading, spin price and prizes left.
// Each caption's box is given from the symbol's hot spot, the point the screen places the panel at, in the panel's own
// units.

#include "tests/support/sprites/SpriteSheet.h"
#include "tools/gen_sample_bundle/SetFile.h"

#include <cstdint>
#include <string>
#include <vector>

class SymbolCaptions {
  public:
    struct Caption {
        const char* text;
        int x, y, width, height;
    };

    // The captions of symbol `index` of the set file; empty when it has none.
    static std::vector<Caption> Of(const std::string& setFile, int index);
    // Writes the symbol's captions in that grey, in the language's words; false when it has none or one does not
    // fit its box.
    static bool Draw(testsupport::SpriteSheet& sheet, const std::string& setFile, int index,
                     const SetFile::Symbol& symbol, uint8_t ink, const std::string& language);
};
