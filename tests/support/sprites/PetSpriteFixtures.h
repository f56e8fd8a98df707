#pragma once
// The pet screens' sprite sets as flat boxes of distinct colours at known offsets from their
// drawing point, so a test finds every draw by colour:
// - 205 "ui_characterlist.vt" (the collection list) and 206 "ui_charactermix.vt" (the
//   combine view): animations 0-22, one box each (ScreenBox): 0 the panel, 10 a cell's
//   face (its top-left corner at the drawing point), 11-22 small marks in a row along the
//   cell's bottom, the others small boxes centred on the drawing point. The two sets
//   differ in colour.
// - pet sets 70 + t "character_0t.vt" (t = 1-8): animations 0-16, each the one frame whose
//   costume layer (part 1, slot 0) shows one of five pieces, one per pet level; it shows
//   piece 0 until a costume is set. Each piece is a 40 x 40 box centred on the drawing point.
// Write also writes the sets the pet screens share with other popups: 207 (pet icons by
// type), 189 (material icons) and 166.
// Shared by tests and the sample-bundle tool.

#include "tests/support/sprites/BoxSheet.h"
#include "tests/support/sprites/SpriteFixtureSet.h"

#include <string>

namespace testsupport {

class PetSpriteFixtures {
  public:
    static constexpr int kListSet = 205;
    static constexpr int kCombineSet = 206;
    static constexpr int kScreenAnimations = 23;
    static constexpr int kCellFace = 10;
    static constexpr int kFirstCellMark = 11;
    static constexpr int kFirstPetSet = 70;
    static constexpr int kPetTypes = 8;
    static constexpr int kCostumePieces = 5;
    static constexpr int kPieceSide = 40;

    // A box's size and the offset of its centre from the drawing point.
    struct Box {
        int width, height, centreX, centreY;
    };

    static Box ScreenBox(int animation);
    static BoxColor ScreenColor(int spriteId, int animation);
    // Costume piece `piece` (0-4) of pet type `petType`.
    static BoxColor PieceColor(int petType, int piece);
    static SpriteFixtureSet PetSet(int petType);

    static bool Write(const std::string& folder);
};

} // namespace testsupport
