#pragma once
// A 5 x 7 pixel font for the sample pictures' labels: capital letters (the accented ones French, German and
// Italian use among them), digits and a few marks, arrows and the credit roll's "&" and "?" among them (text is
// UTF-8; lower case is drawn as upper case, anything else as a space).
// Each glyph cell is 6 x 8 including its gap; a label is drawn at a whole scale that leaves most of its box free.

#include "tests/support/sprites/SpriteSheet.h"

#include <cstdint>
#include <string>

namespace testsupport {

struct LabelBox {
    int x, y, width, height;
};

class LabelFont {
  public:
    static constexpr int kCellWidth = 6;
    static constexpr int kCellHeight = 8;
    static constexpr int kLargestScale = 4;

    // Draws the text centred in the box in that colour; false (nothing drawn) when the box is
    // too small for the text at scale 1.
    static bool Draw(SpriteSheet& sheet, const LabelBox& box, const std::string& text, uint8_t r, uint8_t g, uint8_t b);
    // Where Draw puts the text's cells in the box, the gaps after the last glyph and below the glyphs
    // left out; an empty box (width 0) when the text does not fit.
    static LabelBox TextBox(const LabelBox& box, const std::string& text);
    // Whether the text's glyphs ink the cell at (column, row) of its cells, counted from its top left
    // corner at scale 1 (the text is Width() columns wide and kCellHeight - 1 rows high).
    static bool Inked(const std::string& text, int column, int row);
    // The text's letters, decoded from UTF-8.
    static std::u32string Letters(const std::string& text);
    // Whether the font has a glyph of its own for the letter (in either case).
    static bool Has(char32_t c);
    // The text's width at scale 1 in pixels: its letters' cells without the last gap; 0 for none.
    static int Width(const std::string& text);

  private:
    // The glyph's seven rows, five bits each (bit 4 the leftmost column).
    static const uint8_t* Glyph(char32_t c);
    static void DrawGlyph(SpriteSheet& sheet, int x, int y, int scale, char32_t c, const uint8_t* colour);
};

} // namespace testsupport
