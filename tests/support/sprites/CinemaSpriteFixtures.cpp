/*
 * Describes three sprite sets as numbered boxes and hands them to BoxSheet to be painted or
 * written. Count bounds the indices and BoxOf gives the size and colour of each; CinemaBoxes joins
 * the two into a list that Set, Sheet and Write all use, so the three agree on every box. A box's
 * place in that list is its symbol number.
 */
#include "tests/support/sprites/CinemaSpriteFixtures.h"

#include <vector>

namespace testsupport {
namespace {

constexpr int kCinemaSets[] = {CinemaSpriteFixtures::kPanelSet, CinemaSpriteFixtures::kPictureSet,
                               CinemaSpriteFixtures::kLobbyButtonSet};

using C = CinemaSpriteFixtures;

// The casts are needed because braces refuse to narrow an int that is not a constant; callers keep
// the values within 0 to 255.
BoxColor CinemaShade(int a, int b, int c)
{
    return BoxColor{static_cast<uint8_t>(a), static_cast<uint8_t>(b), static_cast<uint8_t>(c)};
}

C::Box PanelBox(int index)
{
    switch (index) {
    case 0:
        return {C::kPanelWidth, C::kPanelHeight, CinemaShade(50, 40, 30)};
    case 65:
        return {C::kCheckSide, C::kCheckSide, CinemaShade(250, 250, 0)};
    case 66:
        return {C::kCardWidth, C::kCardHeight, CinemaShade(200, 180, 140)};
    case 67:
    case 68:
    case 69:
    case 80:
        // The index sets the shade, so the labels differ: 67 gives (87, 133, 90) and 80 gives
        // (100, 120, 90).
        return {C::kLabelWidth, C::kLabelHeight, CinemaShade(20 + index, 200 - index, 90)};
    default:
        // Unused indices still yield a box, without area, so that the later ones keep their
        // numbers.
        return {0, 0, BoxColor{}};
    }
}

C::Box PictureBox(int index)
{
    if (index == 7)
        return {C::kLockSide, C::kLockSide, CinemaShade(10, 10, 10)};
    if (index == 8)
        return {C::kLockSide / 2, C::kLockSide / 2, CinemaShade(240, 0, 0)};
    // Index 9, the highest, gives (210, 90, 50), so red and blue stay within a byte.
    return {C::kPictureWidth, C::kPictureHeight, CinemaShade(30 + index * 20, 90, 230 - index * 20)};
}

std::vector<SheetBox> CinemaBoxes(int spriteId)
{
    std::vector<SheetBox> boxes;
    for (int index = 0; index < C::Count(spriteId); ++index) {
        const C::Box box = C::BoxOf(spriteId, index);
        // Half the size, rounded down, puts the hot spot at the centre.
        boxes.push_back(SheetBox{box.width, box.height, box.color, box.width / 2, box.height / 2});
    }
    return boxes;
}

std::string CinemaPictureOf(int spriteId)
{
    return BoxSheet::PictureFor(C::FileName(spriteId));
}

} // namespace

int CinemaSpriteFixtures::Count(int spriteId)
{
    switch (spriteId) {
    case kPanelSet:
        // One more than the last label's index, 80.
        return 81;
    case kPictureSet:
        return 10;
    case kLobbyButtonSet:
        return 4;
    default:
        return 0;
    }
}

CinemaSpriteFixtures::Box CinemaSpriteFixtures::BoxOf(int spriteId, int index)
{
    switch (spriteId) {
    case kPanelSet:
        return PanelBox(index);
    case kPictureSet:
        return PictureBox(index);
    default:
        // Also reached by ids without a fixture, but CinemaBoxes never asks for those because
        // their Count is 0.
        return {30, 30, CinemaShade(100, 100 + index * 30, 40)};
    }
}

const char* CinemaSpriteFixtures::FileName(int spriteId)
{
    switch (spriteId) {
    case kPanelSet:
        return "ui_leafshop.vt";
    case kPictureSet:
        return "cinema_icon.vt";
    case kLobbyButtonSet:
        return "lobby_button.vt";
    default:
        return "";
    }
}

SpriteFixtureSet CinemaSpriteFixtures::Set(int spriteId)
{
    return BoxSheet::AnimatedSet(CinemaBoxes(spriteId), BoxSheet::kSheetWidth, CinemaPictureOf(spriteId), 500);
}

SpriteSheet CinemaSpriteFixtures::Sheet(int spriteId)
{
    return BoxSheet::Sheet(CinemaBoxes(spriteId), BoxSheet::kSheetWidth);
}

bool CinemaSpriteFixtures::Write(const std::string& folder)
{
    bool written = true;
    for (int spriteId : kCinemaSets)
        written = BoxSheet::Write(folder, FileName(spriteId), CinemaPictureOf(spriteId), CinemaBoxes(spriteId),
                                  BoxSheet::kSheetWidth, 500) &&
                  written;
    return written;
}

} // namespace testsupport
