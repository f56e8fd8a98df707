#include "tests/support/sprites/ShopSpriteFixtures.h"

#include "tests/support/sprites/CinemaSpriteFixtures.h"
#include "tests/support/sprites/VtFixtureWriter.h"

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

bool IsOptionsButton(int frame)
{
    for (int button : {81, 85, 89, 99, 110}) {
        if (frame == button || frame == button + 1)
            return true;
    }
    return false;
}

BoxColor Shade(int frame, int red)
{
    return BoxColor{static_cast<uint8_t>(red), static_cast<uint8_t>(frame * 53 % 200 + 40),
                    static_cast<uint8_t>(frame * 97 % 200 + 40)};
}

// The options screen's frames; false for the others.
bool OptionsBox(int frame, ShopSpriteFixtures::Box* box)
{
    if (frame >= 41 && frame <= 44)
        *box = {150, 40, Shade(frame, 60)};
    else if (frame >= 58 && frame <= 62)
        *box = {50, 30, Shade(frame, 220)};
    else if (IsOptionsButton(frame))
        *box = {200, 44, Shade(frame, 150)};
    else if (frame == 49)
        *box = {220, 90, BoxColor{30, 30, 70}};
    else if (frame == 63)
        *box = {4, 200, BoxColor{200, 200, 200}};
    else if (frame == 112)
        *box = {320, 330, BoxColor{70, 50, 110}};
    else if (frame == ShopSpriteFixtures::kSwitchFrame)
        *box = {200, 40, BoxColor{90, 90, 90}};
    else
        return false;
    return true;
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
    Box options{};
    if (OptionsBox(frame, &options))
        return options;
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
    const std::string picture = BoxSheet::PictureFor(kFileName);
    SpriteFixtureSet set = BoxSheet::AnimatedSet(Boxes(), kSheetWidth, picture, 500);
    set.animations[kSwitchAnimation].steps.front().frame = kSwitchFrame;
    const bool setWritten = VtFixtureWriter::Write(folder + "/" + kFileName, set);
    return BoxSheet::Sheet(Boxes(), kSheetWidth).Write(folder + "/" + picture) && setWritten;
}

} // namespace testsupport
