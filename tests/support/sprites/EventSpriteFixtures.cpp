/*
 * Describes one sprite set as numbered boxes: BoxOf joins a size from the table with a colour
 * worked out from the number, and EventBoxes lists them in order with centred hot spots. Set,
 * Sheet and Write all start from that list, so what tests compare in memory has the same boxes as
 * the files.
 */
#include "tests/support/sprites/EventSpriteFixtures.h"

#include <vector>

namespace testsupport {
namespace {

constexpr const char* kPicture = "event2.png";

// The colour is passed through unchanged; only the size depends on the case.
EventSpriteFixtures::Box EventBoxOf(int symbol, BoxColor color)
{
    switch (symbol) {
    case 19:
        return {640, 400, color};
    case 32:
    case 34:
    case 101:
        return {700, 420, color};
    case 106:
        return {780, 460, color};
    case 33:
        return {310, 80, color};
    case 20:
        return {200, 160, color};
    case 39:
    case 40:
        return {200, 120, color};
    case 108:
    case 109:
    case 110:
    case 111:
    case 112:
        return {180, 60, color};
    case 36:
    case 37:
        return {250, 60, color};
    case 2:
        return {30, 30, color};
    default:
        return {24, 24, color};
    }
}

std::vector<SheetBox> EventBoxes()
{
    std::vector<SheetBox> boxes;
    // Going through every number in order keeps the list position equal to the symbol number.
    for (int symbol = 0; symbol < EventSpriteFixtures::kSymbols; ++symbol) {
        const EventSpriteFixtures::Box box = EventSpriteFixtures::BoxOf(symbol);
        boxes.push_back(SheetBox{box.width, box.height, box.color, box.width / 2, box.height / 2});
    }
    return boxes;
}

} // namespace

EventSpriteFixtures::Box EventSpriteFixtures::BoxOf(int symbol)
{
    // Blue falls by one per symbol, from 240 to 128 at symbol 112, which alone keeps the colours
    // distinct. Symbol 19 gives (147, 181, 221).
    return EventBoxOf(symbol,
                      BoxColor{static_cast<uint8_t>(20 + (symbol * 53) % 220),
                               static_cast<uint8_t>(30 + (symbol * 29) % 200), static_cast<uint8_t>(240 - symbol)});
}

SpriteFixtureSet EventSpriteFixtures::Set()
{
    return BoxSheet::AnimatedSet(EventBoxes(), BoxSheet::kSheetWidth, kPicture, 500);
}

SpriteSheet EventSpriteFixtures::Sheet()
{
    return BoxSheet::Sheet(EventBoxes(), BoxSheet::kSheetWidth);
}

bool EventSpriteFixtures::Write(const std::string& folder)
{
    return BoxSheet::Write(folder, kFileName, kPicture, EventBoxes(), BoxSheet::kSheetWidth, 500);
}

} // namespace testsupport
