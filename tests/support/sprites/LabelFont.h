#pragma once
// A 5 x 7 pixel font for the sample pictures' labels: capital letters (the accented ones French, German and
// Italian use among them), digits and a few marks, arrows and the credit roll's "&" and "?" among them (text is
// UTF-8; lower case is drawn as upper case, the sharp s as "SS", anything else as a space).
// Each glyph cell is 6 x 8 including its gap. An accented capital is its whole capital with the mark in rows
// of its own above it (a cedilla in a row below), so a text with such a letter is that much taller. A label is
// drawn at a whole scale that leaves most of its box free.

#include "tests/support/sprites/SpriteSheet.h"

#include <cstdint>
#include <string>

namespace testsupport {

struct LabelBox {
    int x, y, width, height;
};

class LabelFont {
  public:
    static constexpr int kGlyphWidth = 5;
    static constexpr int kCapHeight = 7;
    static constexpr int kCellWidth = kGlyphWidth + 1;
    static constexpr int kCellHeight = kCapHeight + 1;
    // Rows above the capitals of a text with a mark over a letter: the mark's two and a blank one.
    static constexpr int kMarkRows = 3;
    static constexpr int kLargestScale = 4;

    // Draws the text centred in the box in that colour; false (nothing drawn) when the box is
    // too small for the text at scale 1.
    static bool Draw(SpriteSheet& sheet, const LabelBox& box, const std::string& text, uint8_t r, uint8_t g, uint8_t b);
    // Where Draw puts the text's cells in the box, the gaps after the last glyph and below the glyphs
    // left out; an empty box (width 0) when the text does not fit.
    static LabelBox TextBox(const LabelBox& box, const std::string& text);
    // Whether the text's glyphs ink the cell at (column, row) of its cells, counted from its top left
    // corner at scale 1 (the text is Width() columns wide and Height() rows high).
    static bool Inked(const std::string& text, int column, int row);
    // The text's letters, decoded from UTF-8.
    static std::u32string Letters(const std::string& text);
    // Whether the font has a glyph of its own for the letter (in either case).
    static bool Has(char32_t c);
    // The text's width at scale 1 in pixels: its letters' cells without the last gap; 0 for none.
    static int Width(const std::string& text);
    // The text's height at scale 1 in pixels: the capitals' with the rows of the marks over and under them.
    static int Height(const std::string& text);

  private:
    static void Fill(SpriteSheet& sheet, int x, int y, int scale, const uint8_t* colour);
};

} // namespace testsupport
