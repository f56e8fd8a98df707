/*
 * Writes four independent sprite sets, each from a list of boxes in which the position is the
 * symbol number. The builders loop over the symbol counts of the header and pick a size by symbol,
 * while the colour functions are public so that a caller can work out the colour to look for. Two
 * of the file names, ui_kakao2 and petface, are also used by SocialSpriteFixtures with other
 * boxes, so one folder holds one version or the other.
 */
#include "tests/support/sprites/SocialCardSpriteFixtures.h"

#include <vector>

namespace testsupport {
namespace {

std::vector<SheetBox> PanelBoxes()
{
    std::vector<SheetBox> boxes;
    for (int symbol = 0; symbol < SocialCardSpriteFixtures::kPanelSymbols; ++symbol) {
        const BoxColor color = SocialCardSpriteFixtures::PanelColor(symbol);
        if (symbol <= 1)
            boxes.push_back(SheetBox::Centred(560, 340, color));
        else if (symbol == 11 || symbol == 12)
            boxes.push_back(SheetBox::Centred(150, 44, color));
        else
            boxes.push_back(SheetBox::Centred(40, 40, color));
    }
    return boxes;
}

std::vector<SheetBox> BadgeBoxes()
{
    std::vector<SheetBox> boxes;
    // Red falls by 9 and blue rises by 20 per badge, from (200, 90, 0) to (119, 90, 180), without
    // leaving the byte range.
    for (int symbol = 0; symbol < SocialCardSpriteFixtures::kBadgeSymbols; ++symbol)
        boxes.push_back(SheetBox::Centred(
            30, 30, BoxColor{static_cast<uint8_t>(200 - symbol * 9), 90, static_cast<uint8_t>(symbol * 20)}));
    return boxes;
}

std::vector<SheetBox> KakaoCardBoxes()
{
    std::vector<SheetBox> boxes;
    for (int symbol = 0; symbol < SocialCardSpriteFixtures::kCardSymbols; ++symbol) {
        const BoxColor color = SocialCardSpriteFixtures::CardColor(symbol);
        if (symbol == 104)
            boxes.push_back(SheetBox::Centred(420, 320, color));
        else if (symbol == 85 || symbol == 86)
            boxes.push_back(SheetBox::Centred(150, 60, color));
        else
            boxes.push_back(SheetBox::Centred(24, 24, color));
    }
    return boxes;
}

std::vector<SheetBox> InviteBoxes()
{
    std::vector<SheetBox> boxes;
    for (int symbol = 0; symbol < SocialCardSpriteFixtures::kInviteSymbols; ++symbol) {
        const BoxColor color = SocialCardSpriteFixtures::InviteColor(symbol);
        boxes.push_back(symbol == 0 ? SheetBox::Centred(700, 400, color) : SheetBox::Centred(30, 30, color));
    }
    return boxes;
}

} // namespace

BoxColor SocialCardSpriteFixtures::PanelColor(int symbol)
{
    // The 14 panel symbols stay in range: symbol 13 gives (225, 64, 191).
    return BoxColor{static_cast<uint8_t>(30 + symbol * 15), static_cast<uint8_t>(220 - symbol * 12),
                    static_cast<uint8_t>(100 + symbol * 7)};
}

BoxColor SocialCardSpriteFixtures::CardColor(int symbol)
{
    // The remainders spread red and green over 120 symbols, both at most 239. Blue alone tells the
    // symbols apart, as it drops by one per symbol from 250 to 131.
    return BoxColor{static_cast<uint8_t>(10 + (symbol * 37) % 230), static_cast<uint8_t>(40 + (symbol * 17) % 200),
                    static_cast<uint8_t>(250 - symbol)};
}

BoxColor SocialCardSpriteFixtures::InviteColor(int symbol)
{
    return BoxColor{static_cast<uint8_t>(60 + symbol * 11), 40, static_cast<uint8_t>(220 - symbol * 9)};
}

bool SocialCardSpriteFixtures::Write(const std::string& folder)
{
    bool written =
        BoxSheet::Write(folder, "vs_popup.vt", "vs_popup.png", PanelBoxes(), BoxSheet::kSheetWidth, BoxSheet::kFrameMs);
    // The call stands before "&& written", so a failed set does not stop the later ones from being
    // written, yet the result stays false.
    written =
        BoxSheet::Write(folder, "petface.vt", "petface.png", BadgeBoxes(), BoxSheet::kSheetWidth, BoxSheet::kFrameMs) &&
        written;
    written = BoxSheet::Write(folder, "ui_kakao2.vt", "ui_kakao2.png", KakaoCardBoxes(), BoxSheet::kSheetWidth,
                              BoxSheet::kFrameMs) &&
              written;
    written =
        BoxSheet::Write(folder, "event.vt", "event.png", InviteBoxes(), BoxSheet::kSheetWidth, BoxSheet::kFrameMs) &&
        written;
    return written;
}

} // namespace testsupport
