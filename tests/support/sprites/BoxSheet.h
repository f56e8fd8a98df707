#pragma once
// Sprite sheets of plain boxes: each box a solid colour (or transparent margin columns) on a
// transparent sheet, laid out left to right in rows, one symbol cut per box with the box's
// hot spot. Pixel tests find every draw by its colour.

#include "tests/support/sprites/SpriteFixtureSet.h"
#include "tests/support/sprites/SpriteSheet.h"

#include <cstdint>
#include <string>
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
    // Only a border this wide is painted, the inside left transparent; 0 fills the box.
    int border = 0;

    // A box with its hot spot at its centre.
    static SheetBox Centred(int width, int height, BoxColor color)
    {
        return SheetBox{width, height, color, width / 2, height / 2};
    }
};

class BoxSheet {
  public:
    // The width most fixture sheets are painted at, and the frame length of their animations.
    static constexpr int kSheetWidth = 1024;
    static constexpr int kFrameMs = 100;

    // Paints the boxes on a sheet `sheetWidth` wide and makes them the set's symbols.
    static SpriteSheet Paint(const std::vector<SheetBox>& boxes, int sheetWidth, SpriteFixtureSet* set);
    // The sheet alone.
    static SpriteSheet Sheet(const std::vector<SheetBox>& boxes, int sheetWidth);
    // A set on the one picture `picture`: a symbol and a looping one-frame animation of `frameMs` per box.
    static SpriteFixtureSet AnimatedSet(const std::vector<SheetBox>& boxes, int sheetWidth, const std::string& picture,
                                        int frameMs);
    // Writes that set as `folder/setFile` and its sheet as `folder/picture`.
    static bool Write(const std::string& folder, const std::string& setFile, const std::string& picture,
                      const std::vector<SheetBox>& boxes, int sheetWidth, int frameMs);
    // "name.vt" -> "name.png".
    static std::string PictureFor(const std::string& setFile);
};

} // namespace testsupport
