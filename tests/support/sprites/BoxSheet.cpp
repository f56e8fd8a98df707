/*
 * Turns lists of flat boxes into sprite sheets and matching symbol sets, in memory or on disk.
 * Paint does the work: the shelf layout gives each box a spot, the spots become symbol rectangles,
 * and the same rectangles are then filled with colour. Sheet keeps only the pixels and AnimatedSet
 * only the set, so Write runs both with the same boxes and width to make the symbols fit the
 * picture.
 */
#include "tests/support/sprites/BoxSheet.h"

#include "tests/support/sprites/ShelfLayout.h"
#include "tests/support/sprites/VtFixtureWriter.h"

#include <algorithm>

namespace testsupport {
namespace {

// Inside a bordered box's border, where it stays transparent.
bool IsInsideBorder(const SheetBox& box, int x, int y)
{
    // The side borders start after the margin columns. With width 20, height 10, margin 2 and
    // border 3, the inside is x 5 to 14 and y 3 to 6.
    return box.border > 0 && x >= box.margin + box.border && x < box.width - box.margin - box.border &&
           y >= box.border && y < box.height - box.border;
}

} // namespace

SpriteSheet BoxSheet::Paint(const std::vector<SheetBox>& boxes, int sheetWidth, SpriteFixtureSet* set)
{
    // A box wider than the sheet widens the sheet instead of running over its rows.
    for (const SheetBox& box : boxes)
        sheetWidth = std::max(sheetWidth, box.width);
    std::vector<ShelfBox> sizes;
    for (const SheetBox& box : boxes)
        sizes.push_back(ShelfBox{box.width, box.height});
    SpriteSheet sheet;
    sheet.width = sheetWidth;
    const std::vector<ShelfSpot> spots = ShelfLayout::Place(sizes, sheetWidth, &sheet.height);
    std::vector<SpriteFixtureSet::Symbol> symbols;
    for (size_t i = 0; i < boxes.size(); ++i) {
        SpriteFixtureSet::Symbol symbol;
        symbol.x = spots[i].x;
        symbol.y = spots[i].y;
        symbol.width = boxes[i].width;
        symbol.height = boxes[i].height;
        symbol.hotX = boxes[i].hotX;
        symbol.hotY = boxes[i].hotY;
        symbols.push_back(symbol);
    }
    // Needs the height Place has just filled in. Zeroed pixels are transparent, so margins and
    // gaps need no painting.
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (int py = 0; py < boxes[i].height; ++py) {
            // A margin of half an even width leaves no column: width 60 and margin 30 run from 30
            // to below 30.
            for (int px = boxes[i].margin; px < boxes[i].width - boxes[i].margin; ++px) {
                if (IsInsideBorder(boxes[i], px, py))
                    continue;
                uint8_t* p =
                    &sheet.rgba[(static_cast<size_t>(symbols[i].y + py) * sheet.width + symbols[i].x + px) * 4];
                p[0] = boxes[i].color.r;
                p[1] = boxes[i].color.g;
                p[2] = boxes[i].color.b;
                p[3] = 255;
            }
        }
    }
    // Replaces the symbols only; images and animations already in the set stay.
    set->symbols = symbols;
    return sheet;
}

SpriteSheet BoxSheet::Sheet(const std::vector<SheetBox>& boxes, int sheetWidth)
{
    SpriteFixtureSet set;
    return Paint(boxes, sheetWidth, &set);
}

SpriteFixtureSet BoxSheet::AnimatedSet(const std::vector<SheetBox>& boxes, int sheetWidth, const std::string& picture,
                                       int frameMs)
{
    SpriteFixtureSet set;
    set.images = {picture};
    Paint(boxes, sheetWidth, &set);
    // Must follow Paint, which supplies the symbols that set the number of frame lengths.
    set.AddSymbolAnimations(std::vector<int>(set.symbols.size(), frameMs), true);
    return set;
}

bool BoxSheet::Write(const std::string& folder, const std::string& setFile, const std::string& picture,
                     const std::vector<SheetBox>& boxes, int sheetWidth, int frameMs)
{
    SpriteFixtureSet set = AnimatedSet(boxes, sheetWidth, picture, frameMs);
    // Kept in a variable so the picture is written even when the set fails.
    const bool setWritten = VtFixtureWriter::Write(folder + "/" + setFile, set);
    return Sheet(boxes, sheetWidth).Write(folder + "/" + picture) && setWritten;
}

std::string BoxSheet::PictureFor(const std::string& setFile)
{
    // Only the last extension goes: "a.b.vt" gives "a.b.png", and a name without a dot just gains
    // ".png".
    const size_t dot = setFile.rfind('.');
    return (dot == std::string::npos ? setFile : setFile.substr(0, dot)) + ".png";
}

} // namespace testsupport
