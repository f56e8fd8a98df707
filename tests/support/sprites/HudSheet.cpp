#include "tests/support/sprites/HudSheet.h"

#include "tests/support/sprites/BattleSprites.h"
#include "tests/support/sprites/VtFixtureWriter.h"

#include <vector>

namespace testsupport {
namespace {

constexpr int kHudSheetWidth = 256;

SheetBox HudBox(int symbol, int width, int height, int hotX, int hotY)
{
    return SheetBox{width, height, HudSheet::Color(symbol), hotX, hotY};
}

// A frame drawn over a bar: nothing shows.
SheetBox Hollow(int symbol, int width, int height)
{
    SheetBox box = HudBox(symbol, width, height, width / 2, height / 2);
    box.margin = width / 2;
    return box;
}

std::vector<SheetBox> HudBoxes()
{
    constexpr int w = HudSheet::kBarWidth;
    constexpr int h = HudSheet::kBarHeight;
    std::vector<SheetBox> boxes;
    for (int symbol = 0; symbol < HudSheet::kSymbols; ++symbol)
        boxes.push_back(
            HudBox(symbol, HudSheet::kBoxSide, HudSheet::kBoxSide, HudSheet::kBoxSide / 2, HudSheet::kBoxSide / 2));
    // Hero panel and mana bar: frames, backs, fills (129 the pet form's fill).
    for (int frame : {0, 3})
        boxes[frame] = Hollow(frame, 60, 20);
    for (int bar : {1, 2, 4, 5, 129})
        boxes[bar] = HudBox(bar, w, h, w / 2, h / 2);
    // The top bar: frame and back, the two gauges, the wave marker, the minimap marks.
    for (int frame : {6, 7})
        boxes[frame] = Hollow(frame, 100, 30);
    boxes[8] = HudBox(8, w, h, w, h / 2);
    boxes[9] = HudBox(9, w, h, 0, h / 2);
    boxes[12] = HudBox(12, 2, h, 1, h / 2);
    for (int mark : {10, 11, 13, 14})
        boxes[mark] = HudBox(mark, 2, 2, 1, 1);
    // The clock: its back, and per group of stages the target clock's base and overlay.
    boxes[157] = Hollow(157, 20, 20);
    for (int base : {158, 178, 182}) {
        boxes[base] = Hollow(base, 56, 30);
        boxes[base + 1] = HudBox(base + 1, 56, 30, 0, 15);
    }
    return boxes;
}

} // namespace

BoxColor HudSheet::Color(int symbol)
{
    return BattleSprites::Color(BattleSprites::kUnitSet, symbol);
}

bool HudSheet::Write(const std::string& folder)
{
    SpriteFixtureSet set = BattleSprites::Set(BattleSprites::kUnitSet);
    const SpriteSheet sheet = BoxSheet::Paint(HudBoxes(), kHudSheetWidth, &set);
    const std::string picture = set.images.front();
    return VtFixtureWriter::Write(folder + "/ingameui.vt", set) && sheet.Write(folder + "/" + picture);
}

} // namespace testsupport
