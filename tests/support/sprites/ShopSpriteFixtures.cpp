#include "tests/support/sprites/ShopSpriteFixtures.h"

#include "tests/support/sprites/CinemaSpriteFixtures.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/VtFixtureWriter.h"

#include <vector>

namespace testsupport {
namespace {

bool IsIcon(int frame)
{
    return (frame >= 4 && frame < 16) || (frame >= 93 && frame < 99);
}

BoxColor IconColor(int frame)
{
    return BoxColor{static_cast<uint8_t>(30 + frame * 2), static_cast<uint8_t>(250 - frame * 2), 200};
}

ShopSpriteFixtures::Box OptionsBox(int frame)
{
    const LobbySpriteFixtures::Box box = LobbySpriteFixtures::OptionsFrame(frame);
    return {box.width, box.height, LobbySpriteFixtures::OptionsColor(frame)};
}

std::vector<SheetBox> ShopBoxes()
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
    if (frame == kSwitchFrame)
        return OptionsBox(kSwitchAnimation); // the options sheet shows its switch as frame 2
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
        if (cinema.width == 0 && frame < LobbySpriteFixtures::kOptionsFrames)
            return OptionsBox(frame);
        return {cinema.width, cinema.height, cinema.color};
    }
    }
}

bool ShopSpriteFixtures::Write(const std::string& folder)
{
    const std::string picture = BoxSheet::PictureFor(kFileName);
    SpriteFixtureSet set = BoxSheet::AnimatedSet(ShopBoxes(), BoxSheet::kSheetWidth, picture, 500);
    set.animations[kSwitchAnimation].steps.front().frame = kSwitchFrame;
    const bool setWritten = VtFixtureWriter::Write(folder + "/" + kFileName, set);
    return BoxSheet::Sheet(ShopBoxes(), BoxSheet::kSheetWidth).Write(folder + "/" + picture) && setWritten;
}

} // namespace testsupport
