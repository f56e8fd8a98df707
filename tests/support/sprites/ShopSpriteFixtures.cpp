#include "tests/support/sprites/ShopSpriteFixtures.h"

#include "tests/support/sprites/CinemaSpriteFixtures.h"

#include <vector>

namespace testsupport {
namespace {

constexpr int kSheetWidth = 1024;

bool IsIcon(int frame)
{
    return (frame >= 4 && frame < 16) || (frame >= 93 && frame < 99);
}

BoxColor IconColor(int frame)
{
    return BoxColor{static_cast<uint8_t>(30 + frame * 2), static_cast<uint8_t>(250 - frame * 2), 200};
}

std::vector<SheetBox> Boxes()
{
    std::vector<SheetBox> boxes;
    for (int frame = 0; frame < ShopSpriteFixtures::kFrames; ++frame) {
        const ShopSpriteFixtures::Box box = ShopSpriteFixtures::BoxOf(frame);
        boxes.push_back(SheetBox{box.width, box.height, box.color, box.width / 2, box.height / 2});
    }
    return boxes;
}

} // namespace

ShopSpriteFixtures::Box ShopSpriteFixtures::BoxOf(int frame)
{
    if (IsIcon(frame))
        return {48, 48, IconColor(frame)};
    switch (frame) {
    case kBackground:
        return {700, 340, BoxColor{40, 60, 90}};
    case kTopBar:
        return {800, 60, BoxColor{90, 40, 40}};
    case kRow:
        return {280, 260, BoxColor{210, 180, 60}};
    case kBonus:
        return {60, 24, BoxColor{230, 30, 120}};
    case kDollar:
        return {12, 20, BoxColor{20, 160, 20}};
    case kPrice:
        return {140, 30, BoxColor{120, 20, 200}};
    default: {
        const CinemaSpriteFixtures::Box cinema = CinemaSpriteFixtures::BoxOf(kSet, frame);
        return {cinema.width, cinema.height, cinema.color};
    }
    }
}

bool ShopSpriteFixtures::Write(const std::string& folder)
{
    return BoxSheet::Write(folder, kFileName, BoxSheet::PictureFor(kFileName), Boxes(), kSheetWidth, 500);
}

} // namespace testsupport
