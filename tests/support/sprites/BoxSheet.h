#pragma once
// Sprite sheets of plain boxes: each box a solid colour (or transparent margin columns) on a
// transparent sheet, laid out left to right in rows, one symbol cut per box with the box's
// hot spot. Pixel tests find every draw by its colour.

#include "tests/support/sprites/SpriteFixtureSet.h"
#include "tests/support/sprites/SpriteSheet.h"

#include <cstdint>
#include <vector>

namespace testsupport {

struct BoxColor {
    uint8_t r = 0, g = 0, b = 0;
};

struct SheetBox {
    int width, height;
    BoxColor color;
    int hotX = 0, hotY = 0;
    // Transparent columns at each side.
    int margin = 0;
};

class BoxSheet {
public:
    // Paints the boxes on a sheet `sheetWidth` wide and makes them the set's symbols.
    static SpriteSheet Paint(const std::vector<SheetBox>& boxes, int sheetWidth, SpriteFixtureSet* set);
};

} // namespace testsupport
