/*
 * Writes the social sheet and three small icon sets, each from a list of boxes indexed by symbol.
 * SheetBoxOf chooses the sheet's sizes, with the panel's height passed down from Write, and the
 * small sets share one builder that differs by its blue value. Callers can get a sheet symbol's
 * expected colour from SheetColor.
 */
#include "tests/support/sprites/SocialSpriteFixtures.h"

#include <vector>

namespace testsupport {
namespace {

constexpr int kSocialSmallSide = 30;
constexpr int kSocialSheetSide = 24;

SheetBox SheetBoxOf(int symbol, int panelHeight)
{
    const BoxColor color = SocialSpriteFixtures::SheetColor(symbol);
    switch (symbol) {
    case 0:
        return SheetBox::Centred(640, 400, color);
    case 1:
        // The one box that depends on the caller, so tests can try panels of other heights without
        // moving any symbol number.
        return SheetBox::Centred(SocialSpriteFixtures::kPanelWidth, panelHeight, color);
    case 12:
        return SheetBox::Centred(540, SocialSpriteFixtures::kRowHeight, color);
    case 69:
        return SheetBox::Centred(540, SocialSpriteFixtures::kEmptyRowHeight, color);
    case 127:
        return SheetBox::Centred(60, 40, color);
    case 101:
    case 103:
        return SheetBox::Centred(120, 40, color);
    case 122:
        return SheetBox::Centred(80, 30, color);
    case 108:
        return SheetBox::Centred(60, 30, color);
    case 117:
        return SheetBox::Centred(20, 20, color);
    default:
        return SheetBox::Centred(kSocialSheetSide, kSocialSheetSide, color);
    }
}

// Symbol n has the same red and green in all three small sets, so `blue` is what tells the sets
// apart: 40, 120 or 200. The last symbol, 63, has red 61 and green 252, still within a byte.
std::vector<SheetBox> SmallBoxes(uint8_t blue)
{
    std::vector<SheetBox> boxes;
    for (int symbol = 0; symbol < SocialSpriteFixtures::kSmallSetSymbols; ++symbol)
        boxes.push_back(SheetBox::Centred(
            kSocialSmallSide, kSocialSmallSide,
            BoxColor{static_cast<uint8_t>(250 - symbol * 3), static_cast<uint8_t>(symbol * 4), blue}));
    return boxes;
}

} // namespace

BoxColor SocialSpriteFixtures::SheetColor(int symbol)
{
    // Symbol 5 gives red 20 + 265 % 220 = 65, green 30 + 145 = 175 and blue 235. Blue differs for
    // all 142 symbols, running from 240 down to 99.
    return BoxColor{static_cast<uint8_t>(20 + (symbol * 53) % 220), static_cast<uint8_t>(30 + (symbol * 29) % 210),
                    static_cast<uint8_t>(240 - symbol)};
}

bool SocialSpriteFixtures::Write(const std::string& folder, int panelHeight)
{
    std::vector<SheetBox> sheet;
    for (int symbol = 0; symbol < kSheetSymbols; ++symbol)
        sheet.push_back(SheetBoxOf(symbol, panelHeight));
    bool written =
        BoxSheet::Write(folder, "ui_kakao2.vt", "ui_kakao2.png", sheet, BoxSheet::kSheetWidth, BoxSheet::kFrameMs);
    // Evaluated before `written`, so each set is attempted even after an earlier failure.
    written = BoxSheet::Write(folder, "petface.vt", "petface.png", SmallBoxes(40), BoxSheet::kSheetWidth,
                              BoxSheet::kFrameMs) &&
              written;
    written = BoxSheet::Write(folder, "blueleaf.vt", "blueleaf.png", SmallBoxes(120), BoxSheet::kSheetWidth,
                              BoxSheet::kFrameMs) &&
              written;
    return BoxSheet::Write(folder, "stageselect.vt", "stageselect.png", SmallBoxes(200), BoxSheet::kSheetWidth,
                           BoxSheet::kFrameMs) &&
           written;
}

} // namespace testsupport
