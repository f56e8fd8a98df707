#include "tests/support/sprites/StageSelectSpriteFixtures.h"

#include <algorithm>
#include <vector>

namespace testsupport {
namespace {

constexpr int kPlateSymbol = 12;
constexpr int kSheetWidth = 512;

// One frame and one looping animation per box, on a sheet as wide as the widest box.
bool WriteSet(const std::string& folder, const std::string& name, const std::vector<SheetBox>& boxes)
{
    int width = kSheetWidth;
    for (const SheetBox& box : boxes)
        width = std::max(width, box.width);
    return BoxSheet::Write(folder, name + ".vt", name + ".png", boxes, width, 100);
}

std::vector<SheetBox> IconBoxes()
{
    std::vector<SheetBox> boxes;
    for (int symbol = 0; symbol < StageSelectSpriteFixtures::kIconSymbols; ++symbol) {
        const int width = StageSelectSpriteFixtures::IconWidth(symbol);
        const int height = StageSelectSpriteFixtures::IconHeight(symbol);
        const bool topLeft = symbol == kPlateSymbol;
        boxes.push_back(SheetBox{width, height, StageSelectSpriteFixtures::IconColor(symbol), topLeft ? 0 : width / 2,
                                 topLeft ? 0 : height / 2});
    }
    return boxes;
}

} // namespace

BoxColor StageSelectSpriteFixtures::BackgroundColor(int world)
{
    return BoxColor{static_cast<uint8_t>(40 + world * 50), 150, 90};
}

int StageSelectSpriteFixtures::IconWidth(int symbol)
{
    switch (symbol) {
    case 0:
        return 40;
    case 10: case 13: case 46: case 48: case 50: case 52:
        return 16;
    case kPlateSymbol:
        return 20;
    case 16: case 17:
        return 12;
    default:
        return 24;
    }
}

int StageSelectSpriteFixtures::IconHeight(int symbol)
{
    return symbol == kPlateSymbol ? 8 : IconWidth(symbol);
}

BoxColor StageSelectSpriteFixtures::IconColor(int symbol)
{
    return BoxColor{static_cast<uint8_t>(250 - symbol * 3), static_cast<uint8_t>(symbol * 4), static_cast<uint8_t>(60 + symbol * 2)};
}

BoxColor StageSelectSpriteFixtures::EdgeColor()
{
    return BoxColor{20, 200, 230};
}

bool StageSelectSpriteFixtures::Write(const std::string& folder, int worlds)
{
    bool written = WriteSet(folder, "worldmapicon", IconBoxes());
    written = WriteSet(folder, "comingsoon", {SheetBox{kEdgeWidth, kEdgeHeight, EdgeColor(), kEdgeWidth / 2, kEdgeHeight / 2}}) &&
              written;
    for (int world = 0; world < worlds; ++world) {
        const SheetBox background{kBackgroundWidth, kBackgroundHeight, BackgroundColor(world), kBackgroundWidth / 2,
                                  kBackgroundHeight / 2};
        written = WriteSet(folder, "worldmap_" + std::to_string(world), {background}) && written;
    }
    return written;
}

} // namespace testsupport
