/*
 * Builds two sets of centred boxes, one with a size table by symbol number and one of equal rows,
 * and writes each with its picture through BoxSheet. Size and colour are pure functions of the
 * number, so a test can ask CoopWidth, CoopHeight, CoopColor or RowColor what to expect of a
 * symbol without reading the files.
 */
#include "tests/support/sprites/CoopSpriteFixtures.h"

#include <vector>

namespace testsupport {
namespace {

constexpr int kCoopSmallSide = 24;

struct CoopBoxSize {
    int width, height;
};

// Symbols sharing a size share a case, and numbers not listed fall to the small square. A size
// changed here reaches both the written set and the tests that ask for it.
CoopBoxSize CoopSize(int symbol)
{
    switch (symbol) {
    case 0:
        return {700, 300};
    case 3:
        return {20, 200};
    case 4:
    case 78:
        return {20, 20};
    case 5:
    case 6:
        return {400, 20};
    case 7:
        return {160, 30};
    case 8:
    case 9:
        return {200, 10};
    case 11:
    case 12:
    case 76:
    case 77:
        return {100, 10};
    case 16:
    case 17:
    case 18:
    case 19:
        return {100, 50};
    case 20:
        return {700, 400};
    case 21:
        return {300, 40};
    case 22:
        return {200, 100};
    case 23:
    case 75:
        return {300, 60};
    case 24:
        return {200, 120};
    case 25:
        return {180, 30};
    case 26:
        return {180, 40};
    case 27:
    case 28:
        return {120, 40};
    case 57:
    case 59:
    case 60:
    case 61:
    case 62:
    case 63:
    case 64:
    case 65:
    case 66:
    case 67:
    case 68:
    case 69:
    case 70:
        return {40, 40};
    case 30:
    case 32:
    case 40:
    case 43:
    case 44:
    case 45:
    case 46:
        return {200, 30};
    case 31:
        return {300, 30};
    case 33:
        return {400, 60};
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 47:
    case 48:
    case 49:
    case 50:
    case 51:
    case 52:
    case 53:
    case 54:
    case 55:
    case 56:
        return {80, 40};
    case 41:
    case 42:
        return {100, 40};
    case 74:
        return {360, 260};
    default:
        return {kCoopSmallSide, kCoopSmallSide};
    }
}

} // namespace

BoxColor CoopSpriteFixtures::CoopColor(int symbol)
{
    // The remainders keep red within 30 to 229 and green within 21 to 200. Blue rises by 3 per
    // symbol, up to 247 for symbol 79, so no two symbols share a colour. Symbol 5 gives (35, 85,
    // 25).
    return BoxColor{static_cast<uint8_t>(30 + (symbol * 41) % 200), static_cast<uint8_t>(200 - (symbol * 23) % 180),
                    static_cast<uint8_t>(10 + symbol * 3)};
}

BoxColor CoopSpriteFixtures::RowColor(int world)
{
    // World 0 gives (60, 90, 200) and world 9 gives (150, 90, 110); each step moves red up and
    // blue down by 10.
    return BoxColor{static_cast<uint8_t>(60 + world * 10), 90, static_cast<uint8_t>(200 - world * 10)};
}

int CoopSpriteFixtures::CoopWidth(int symbol)
{
    return CoopSize(symbol).width;
}

int CoopSpriteFixtures::CoopHeight(int symbol)
{
    return CoopSize(symbol).height;
}

bool CoopSpriteFixtures::Write(const std::string& folder)
{
    std::vector<SheetBox> coop;
    // Pushed in number order, because the position in the list becomes the symbol number.
    for (int symbol = 0; symbol < kCoopSymbols; ++symbol)
        coop.push_back(SheetBox::Centred(CoopWidth(symbol), CoopHeight(symbol), CoopColor(symbol)));
    std::vector<SheetBox> rows;
    for (int world = 0; world < kRowSymbols; ++world)
        rows.push_back(SheetBox::Centred(kRowWidth, kRowHeight, RowColor(world)));
    // The first result is held back so the row set is written even if this one fails.
    const bool written =
        BoxSheet::Write(folder, "ui_sng.vt", "ui_sng.png", coop, BoxSheet::kSheetWidth, BoxSheet::kFrameMs);
    return BoxSheet::Write(folder, "ui_sng_list.vt", "ui_sng_list.png", rows, BoxSheet::kSheetWidth,
                           BoxSheet::kFrameMs) &&
           written;
}

} // namespace testsupport
