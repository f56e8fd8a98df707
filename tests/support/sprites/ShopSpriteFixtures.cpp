/*
 * Builds one list of boxes in which a box's position is its symbol number, then encodes that list
 * twice, as a sprite set and as the picture the set is cut from. Frames 0 to 113 come from BoxOf,
 * which answers for the shop's own frames and otherwise asks the cinema and lobby fixtures; the
 * help buttons and the equipped mark follow them. Write then redirects two animations and stacks
 * the help buttons on the panel before it saves the set. Set and picture agree because ShopBoxes
 * returns the same list on both calls.
 */
#include "tests/support/sprites/ShopSpriteFixtures.h"

#include "tests/support/sprites/CinemaSpriteFixtures.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/VtFixtureWriter.h"

#include <cmath>
#include <vector>

namespace testsupport {
namespace {

bool IsIcon(int frame)
{
    return (frame >= 4 && frame < 16) || (frame >= 93 && frame < 99);
}

BoxColor IconColor(int frame)
{
    // Stays within a byte for the icon frames: the highest, 98, gives red 226 and green 54.
    return BoxColor{static_cast<uint8_t>(30 + frame * 2), static_cast<uint8_t>(250 - frame * 2), 200};
}

ShopSpriteFixtures::Box OptionsBox(int frame)
{
    const LobbySpriteFixtures::Box box = LobbySpriteFixtures::OptionsFrame(frame);
    return {box.width, box.height, LobbySpriteFixtures::OptionsColor(frame)};
}

// The help panel's page buttons and close button, drawn in its frame where the options screen
// lays them out about the panel's centre: five pages of 200 x 40, 57 apart, the first 132.5
// above the centre, and the 50 x 50 close 210 right of the pages' left edge and 40 above them.
constexpr int kHelpPages = 5;
constexpr int kHelpPageWidth = 200, kHelpPageHeight = 40, kHelpPagePitch = 57, kHelpCloseSize = 50;
constexpr double kFirstHelpPageTop = -132.5;
constexpr int kHelpPanelWidth = 360, kHelpPanelHeight = 370;
constexpr BoxColor kHelpPanelColor{200, 170, 230};
constexpr BoxColor kHelpPageColor{90, 40, 140};
constexpr BoxColor kHelpCloseColor{200, 40, 160};
// The equipped mark hangs from 10 right of and 70 above its drawing point, the card's centre.
constexpr int kEquippedWidth = 80, kEquippedHeight = 20, kEquippedLeft = 10, kEquippedTop = -70;
constexpr BoxColor kEquippedColor{30, 120, 60};

std::vector<SheetBox> ShopBoxes()
{
    // The order of the pushes is the numbering: after 114 frames the page buttons become 114 to
    // 118, the close button 119 and the equipped mark 120. A box added earlier would shift these
    // away from the header's constants.
    std::vector<SheetBox> boxes;
    for (int frame = 0; frame < ShopSpriteFixtures::kFrames; ++frame) {
        const ShopSpriteFixtures::Box box = ShopSpriteFixtures::BoxOf(frame);
        boxes.push_back(SheetBox::Centred(box.width, box.height, box.color));
    }
    for (int page = 0; page < kHelpPages; ++page)
        boxes.push_back(SheetBox::Centred(kHelpPageWidth, kHelpPageHeight, kHelpPageColor));
    boxes.push_back(SheetBox::Centred(kHelpCloseSize, kHelpCloseSize, kHelpCloseColor));
    // The hot spot is measured from the box's top-left corner, so the offsets are negated: hot
    // spot (-10, 70) puts the box 10 right of the drawing point and from 70 to 50 above it.
    boxes.push_back(SheetBox{kEquippedWidth, kEquippedHeight, kEquippedColor, -kEquippedLeft, -kEquippedTop});
    return boxes;
}

// Frame 112 shows the page buttons and the close over the panel.
void AddHelpPanelFaces(SpriteFixtureSet* set)
{
    // The new layers go behind the frame's existing ones in the list, and the close button last.
    std::vector<SpriteFixtureSet::Layer>& layers = set->frames[ShopSpriteFixtures::kHelpPanel].layers;
    for (int page = 0; page < kHelpPages; ++page) {
        SpriteFixtureSet::Layer layer;
        layer.symbol = ShopSpriteFixtures::kFirstHelpPage + page;
        // Layers take whole pixels and place a button by its centre. Floor keeps the pitch at 57:
        // the centres -112.5, -55.5 and 1.5 become -113, -56 and 1, while a plain cast would round
        // towards zero and give -112, -55 and 1.
        layer.y = static_cast<int>(std::floor(kFirstHelpPageTop + kHelpPageHeight / 2.0 + kHelpPagePitch * page));
        layers.push_back(layer);
    }
    SpriteFixtureSet::Layer close;
    close.symbol = ShopSpriteFixtures::kHelpClose;
    // Measured from the panel's centre to the button's centre: x is -100 + 210 + 25 = 135, and y
    // is -172.5 + 25 = -147.5, floored to -148.
    close.x = -kHelpPageWidth / 2 + 210 + kHelpCloseSize / 2;
    close.y = static_cast<int>(std::floor(kFirstHelpPageTop - 40 + kHelpCloseSize / 2.0));
    layers.push_back(close);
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
    case kOfferCard:
        return {200, 240, BoxColor{60, 100, 140}};
    case kHelpPanel:
        return {kHelpPanelWidth, kHelpPanelHeight, kHelpPanelColor};
    default: {
        const CinemaSpriteFixtures::Box cinema = CinemaSpriteFixtures::BoxOf(kSet, frame);
        // A zero width means the cinema list has no box for this frame. From kOptionsFrames on
        // there is no options frame to use instead, so the empty box is returned and the frame
        // keeps its number.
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
    // Changes just the frame of the first step, so the animation keeps its number and timing, and
    // frames 2 and 1 still show the row and the top bar.
    set.animations[kSwitchAnimation].steps.front().frame = kSwitchFrame;
    set.animations[kEquippedAnimation].steps.front().frame = kEquippedMark;
    AddHelpPanelFaces(&set);
    const bool setWritten = VtFixtureWriter::Write(folder + "/" + kFileName, set);
    // The picture is written first in the condition, so it is attempted even when the set failed.
    // Its name must be the one given to the set above.
    return BoxSheet::Sheet(ShopBoxes(), BoxSheet::kSheetWidth).Write(folder + "/" + picture) && setWritten;
}

} // namespace testsupport
