/*
 * Gives each symbol of four sprite sets a box size and a colour computed from its set and number,
 * and writes the sets from those values. Width, Height and Color answer from the same functions
 * Write uses, so a test's expectations cannot drift from the drawn boxes.
 */
#include "tests/support/sprites/PetShopSpriteFixtures.h"

#include <vector>

namespace testsupport {
namespace {

struct ShopBoxSize {
    int width, height;
};

ShopBoxSize ShopSize(int symbol)
{
    switch (symbol) {
    case 0:
        return {PetShopSpriteFixtures::kPanelWidth, PetShopSpriteFixtures::kPanelHeight};
    case 31:
        return {800, PetShopSpriteFixtures::kTopBarHeight};
    case 32:
        return {PetShopSpriteFixtures::kRowWidth, PetShopSpriteFixtures::kRowHeight};
    case 98:
        return {300, 40};
    case 72:
        return {80, 30};
    case 73:
        return {180, 220};
    case 4:
    case 10:
        return {24, 24};
    case 100:
    case 101:
        return {30, 30};
    case 102:
        return {40, 20};
    case 1:
        return {20, 20};
    default:
        return {16, 16};
    }
}

// Any id outside the three cases gets 60 x 60, so kIconSet relies on the default and an unknown
// set is not rejected.
ShopBoxSize ShopBoxOf(int set, int symbol)
{
    switch (set) {
    case PetShopSpriteFixtures::kShopSet:
        return ShopSize(symbol);
    case PetShopSpriteFixtures::kBackgroundSet:
        return symbol == 7 ? ShopBoxSize{40, 40} : ShopBoxSize{8, 8};
    case PetShopSpriteFixtures::kLevelMarkSet:
        return symbol == 60 || symbol == 64 ? ShopBoxSize{30, 30} : ShopBoxSize{8, 8};
    default:
        return {60, 60};
    }
}

std::vector<SheetBox> Boxes(int set, int count)
{
    std::vector<SheetBox> boxes;
    for (int symbol = 0; symbol < count; ++symbol) {
        const ShopBoxSize size = ShopBoxOf(set, symbol);
        // The last two values are the hot spot, half the size in whole pixels, which centres the
        // box on its drawing point.
        boxes.push_back(SheetBox{size.width, size.height, PetShopSpriteFixtures::Color(set, symbol), size.width / 2,
                                 size.height / 2});
    }
    return boxes;
}

bool WriteSet(const std::string& folder, int set, const std::string& file, int count)
{
    return BoxSheet::Write(folder, file, BoxSheet::PictureFor(file), Boxes(set, count), BoxSheet::kSheetWidth,
                           BoxSheet::kFrameMs);
}

} // namespace

int PetShopSpriteFixtures::Width(int set, int symbol)
{
    return ShopBoxOf(set, symbol).width;
}

int PetShopSpriteFixtures::Height(int set, int symbol)
{
    return ShopBoxOf(set, symbol).height;
}

// Each remainder plus its offset stays below 256, so the casts lose nothing for non-negative
// input. Red alone separates the symbols of one set, as 37 and 200 share no factor and no set has
// over 200 symbols. Symbol 0 of set 166 gives 186, 52, 58.
BoxColor PetShopSpriteFixtures::Color(int set, int symbol)
{
    return BoxColor{static_cast<uint8_t>(20 + (symbol * 37 + set) % 200),
                    static_cast<uint8_t>(30 + (symbol * 59 + set * 7) % 190),
                    static_cast<uint8_t>(10 + (symbol * 13 + set * 3) % 150)};
}

bool PetShopSpriteFixtures::Write(const std::string& folder)
{
    // The last argument is a symbol count, one above the highest number. Each later call stands
    // before "&& written", so one failure does not keep the other sets from being written.
    bool written = WriteSet(folder, kShopSet, "ui_leafshop.vt", 103);
    written = WriteSet(folder, kBackgroundSet, "ui1.vt", 8) && written;
    written = WriteSet(folder, kLevelMarkSet, "result_board.vt", 65) && written;
    return WriteSet(folder, kIconSet, "character_shop.vt", 12) && written;
}

} // namespace testsupport
