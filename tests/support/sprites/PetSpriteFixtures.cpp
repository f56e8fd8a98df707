/*
 * Computes box sizes, offsets and colours for two screen sets and for one costume set per pet
 * type, then writes them. The screen sets go through BoxSheet::Write as one box per animation. The
 * pet sets are assembled by hand in PetSet because their single frame needs a costume layer, so
 * Write stores their picture and their set separately. Both come from PieceBoxes, which keeps the
 * symbols on the painted pixels.
 */
#include "tests/support/sprites/PetSpriteFixtures.h"

#include "tests/support/sprites/PopupSpriteFixtures.h"
#include "tests/support/sprites/SocialCardSpriteFixtures.h"
#include "tests/support/sprites/VtFixtureWriter.h"

#include <cstdio>
#include <vector>

namespace testsupport {

namespace {

constexpr int kPetFrameMs = 500;
constexpr int kCostumeKind = 1;
constexpr int kCostumePart = 1;
constexpr int kPetAnimations = 17;
constexpr int kMarkSide = 10;

std::vector<SheetBox> ScreenBoxes(int spriteId)
{
    std::vector<SheetBox> boxes;
    for (int animation = 0; animation < PetSpriteFixtures::kScreenAnimations; ++animation) {
        const PetSpriteFixtures::Box box = PetSpriteFixtures::ScreenBox(animation);
        // The hot spot is half the size less the centre's offset. The cell face gives 62 - 62 = 0,
        // its top-left corner; mark 11 gives 5 - 6 = -1 across and 5 - 110 = -105 down, so it lies
        // right of and below the drawing point.
        boxes.push_back(SheetBox{box.width, box.height, PetSpriteFixtures::ScreenColor(spriteId, animation),
                                 box.width / 2 - box.centreX, box.height / 2 - box.centreY});
    }
    return boxes;
}

std::string PetFileName(int petType)
{
    char name[32];
    std::snprintf(name, sizeof name, "character_%02d.vt", petType);
    return name;
}

std::vector<SheetBox> PieceBoxes(int petType)
{
    const int side = PetSpriteFixtures::kPieceSide;
    std::vector<SheetBox> pieces;
    for (int piece = 0; piece < PetSpriteFixtures::kCostumePieces; ++piece)
        pieces.push_back(SheetBox{side, side, PetSpriteFixtures::PieceColor(petType, piece), side / 2, side / 2});
    return pieces;
}

} // namespace

PetSpriteFixtures::Box PetSpriteFixtures::ScreenBox(int animation)
{
    if (animation == 0)
        return Box{700, 380, 0, 0};
    if (animation == kCellFace)
        return Box{125, 125, 62, 62};
    // Marks are 10 wide and 10 apart, so they touch without overlapping. Mark 11 is centred at 6
    // and mark 22 at 116, which keeps the row inside the 125-wide face. The cell face must stay
    // numbered below the marks.
    if (animation >= kFirstCellMark)
        return Box{kMarkSide, kMarkSide, 6 + 10 * (animation - kFirstCellMark), 110};
    return Box{20, 20, 0, 0};
}

BoxColor PetSpriteFixtures::ScreenColor(int spriteId, int animation)
{
    // 0 for the list set and 1 for the combine set; only green depends on it.
    const uint8_t set = static_cast<uint8_t>(spriteId - kListSet);
    if (animation == 0)
        return BoxColor{20, static_cast<uint8_t>(40 + 40 * set), 60};
    // Up to animation 22 the values stay in a byte: red falls to 42 and blue rises to 240.
    return BoxColor{static_cast<uint8_t>(240 - 9 * animation), static_cast<uint8_t>(30 + 100 * set),
                    static_cast<uint8_t>(20 + 10 * animation)};
}

BoxColor PetSpriteFixtures::PieceColor(int petType, int piece)
{
    // Red tells the pet type, from 180 down to 40, and green the piece, from 60 up to 220.
    return BoxColor{static_cast<uint8_t>(200 - 20 * petType), static_cast<uint8_t>(60 + 40 * piece), 230};
}

// Symbols 0-4 are the costume pieces; the frame's costume layer starts on piece 0.
SpriteFixtureSet PetSpriteFixtures::PetSet(int petType)
{
    SpriteFixtureSet set;
    set.images = {BoxSheet::PictureFor(PetFileName(petType))};
    // The width must match the one Write passes to BoxSheet::Sheet, or the symbols would point at
    // other pixels.
    BoxSheet::Paint(PieceBoxes(petType), BoxSheet::kSheetWidth, &set);
    SpriteFixtureSet::CostumePart body;
    body.types = {{0}};
    SpriteFixtureSet::CostumePart costume;
    costume.id = kCostumePart;
    for (int piece = 0; piece < kCostumePieces; ++piece)
        costume.types.push_back({piece});
    set.costumeParts = {body, costume};
    SpriteFixtureSet::Layer layer;
    layer.symbol = 0;
    layer.kind = kCostumeKind;
    layer.part = kCostumePart;
    set.frames.push_back(SpriteFixtureSet::Frame{{layer}});
    // Every animation shows the same frame 0, so a costume change shows in all of them.
    for (int animation = 0; animation < kPetAnimations; ++animation)
        set.AddAnimation({0}, {kPetFrameMs}, true);
    return set;
}

bool PetSpriteFixtures::Write(const std::string& folder)
{
    bool written = BoxSheet::Write(folder, "ui_characterlist.vt", "ui_characterlist.png", ScreenBoxes(kListSet),
                                   BoxSheet::kSheetWidth, kPetFrameMs);
    written = BoxSheet::Write(folder, "ui_charactermix.vt", "ui_charactermix.png", ScreenBoxes(kCombineSet),
                              BoxSheet::kSheetWidth, kPetFrameMs) &&
              written;
    for (int petType = 1; petType <= kPetTypes; ++petType) {
        // As each write comes before "&& written", a failure is reported at the end without
        // stopping the rest.
        written = BoxSheet::Sheet(PieceBoxes(petType), BoxSheet::kSheetWidth)
                      .Write(folder + "/" + BoxSheet::PictureFor(PetFileName(petType))) &&
                  written;
        written = VtFixtureWriter::Write(folder + "/" + PetFileName(petType), PetSet(petType)) && written;
    }
    written = PopupSpriteFixtures::Write(folder) && written;
    return SocialCardSpriteFixtures::Write(folder) && written;
}

} // namespace testsupport
