#include "tests/support/sprites/LabelFont.h"

#include "engine/platform/system/VtString.h"

#include <algorithm>

#include <cctype>
#include <cstring>
#include <vector>

namespace testsupport {

namespace {

struct GlyphRows {
    char32_t c;
    uint8_t rows[7];
};

// clang-format off
const GlyphRows kGlyphs[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}}, {'C', {14, 17, 16, 16, 16, 17, 14}},
    {'D', {30, 17, 17, 17, 17, 17, 30}}, {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
    {'J', {7, 2, 2, 2, 2, 18, 12}},      {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
    {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},       {'U', {17, 17, 17, 17, 17, 17, 14}},
    {'V', {17, 17, 17, 17, 17, 10, 4}},  {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},     {'0', {14, 17, 19, 21, 25, 17, 14}},
    {'1', {4, 12, 4, 4, 4, 4, 14}},      {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},   {'6', {6, 8, 16, 30, 17, 17, 14}},
    {'7', {31, 1, 2, 4, 8, 8, 8}},       {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'-', {0, 0, 0, 31, 0, 0, 0}},       {':', {0, 12, 12, 0, 12, 12, 0}},    {'.', {0, 0, 0, 0, 0, 12, 12}},
    {'/', {1, 1, 2, 4, 8, 16, 16}},      {'+', {0, 4, 4, 31, 4, 4, 0}},       {'<', {1, 2, 4, 8, 4, 2, 1}},
    {'>', {16, 8, 4, 2, 4, 8, 16}},      {'!', {4, 4, 4, 4, 4, 0, 4}},        {' ', {0, 0, 0, 0, 0, 0, 0}},
    {'%', {24, 25, 2, 4, 8, 19, 3}},     {'&', {12, 18, 20, 8, 21, 18, 13}},  {'?', {14, 17, 1, 2, 4, 0, 4}},
    {'\'', {4, 4, 8, 0, 0, 0, 0}},
    {'(', {2, 4, 8, 8, 8, 4, 2}},        {')', {8, 4, 2, 2, 2, 4, 8}},
};

// The marks of the accented capitals: two rows above the capital (a blank row between them and the letter) or
// one row below it.
enum class Mark { kAcute, kGrave, kCircumflex, kDiaeresis, kCedilla };

const uint8_t kMarkBits[][LabelFont::kMarkRows - 1] = {{2, 4}, {8, 4}, {4, 10}, {0, 10}, {4, 0}};

struct AccentedCapital {
    char32_t c;
    char32_t capital;
    Mark mark;
};

// The accented capitals French, German and Italian words need, each drawn as its whole capital with its mark.
const AccentedCapital kAccented[] = {
    {U'\u00C0', 'A', Mark::kGrave},     {U'\u00C2', 'A', Mark::kCircumflex}, {U'\u00C4', 'A', Mark::kDiaeresis},
    {U'\u00C7', 'C', Mark::kCedilla},   {U'\u00C8', 'E', Mark::kGrave},      {U'\u00C9', 'E', Mark::kAcute},
    {U'\u00CA', 'E', Mark::kCircumflex}, {U'\u00CB', 'E', Mark::kDiaeresis}, {U'\u00CC', 'I', Mark::kGrave},
    {U'\u00CE', 'I', Mark::kCircumflex}, {U'\u00CF', 'I', Mark::kDiaeresis}, {U'\u00D2', 'O', Mark::kGrave},
    {U'\u00D3', 'O', Mark::kAcute},     {U'\u00D4', 'O', Mark::kCircumflex}, {U'\u00D6', 'O', Mark::kDiaeresis},
    {U'\u00D9', 'U', Mark::kGrave},     {U'\u00DB', 'U', Mark::kCircumflex}, {U'\u00DC', 'U', Mark::kDiaeresis},
};
// clang-format on

// The Latin-1 small letters a capital stands for.
char32_t Upper(char32_t c)
{
    if (c < 0x80)
        return static_cast<char32_t>(std::toupper(static_cast<int>(c)));
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    return c;
}

// German writes the sharp s as "SS" in capitals; the capital sharp s is rare and reads as a B at this size.
bool IsSharpS(char32_t c)
{
    return c == U'\u00DF' || c == U'\u1E9E';
}

const GlyphRows* FindPlain(char32_t upper)
{
    for (const GlyphRows& glyph : kGlyphs) {
        if (glyph.c == upper)
            return &glyph;
    }
    return nullptr;
}

const AccentedCapital* FindAccented(char32_t upper)
{
    for (const AccentedCapital& accented : kAccented) {
        if (accented.c == upper)
            return &accented;
    }
    return nullptr;
}

// A letter as drawn: its capital's seven rows and the rows of its mark, if any.
struct Glyph {
    const uint8_t* capital = nullptr;
    const uint8_t* above = nullptr;
    uint8_t below = 0;
};

bool Find(char32_t c, Glyph* glyph)
{
    const char32_t upper = Upper(c);
    if (const GlyphRows* plain = FindPlain(upper)) {
        glyph->capital = plain->rows;
        return true;
    }
    const AccentedCapital* accented = FindAccented(upper);
    if (!accented)
        return false;
    glyph->capital = FindPlain(accented->capital)->rows;
    const uint8_t* mark = kMarkBits[static_cast<int>(accented->mark)];
    if (accented->mark == Mark::kCedilla)
        glyph->below = mark[0];
    else
        glyph->above = mark;
    return true;
}

Glyph GlyphOf(char32_t c)
{
    Glyph glyph;
    if (!Find(c, &glyph))
        Find(' ', &glyph);
    return glyph;
}

// The letters as their cells are drawn, the sharp s as two.
std::u32string Cells(const std::string& text)
{
    std::u32string cells;
    for (char32_t letter : LabelFont::Letters(text)) {
        if (IsSharpS(letter))
            cells += U"SS";
        else
            cells += letter;
    }
    return cells;
}

// The rows a text's glyphs take: the marks' rows above the capitals when a letter has one, below when one has a
// cedilla.
struct TextRows {
    int above = 0;
    int below = 0;

    explicit TextRows(const std::u32string& cells)
    {
        for (char32_t c : cells) {
            const Glyph glyph = GlyphOf(c);
            above = glyph.above ? LabelFont::kMarkRows : above;
            below = glyph.below ? 1 : below;
        }
    }
    int Height() const { return above + LabelFont::kCapHeight + below; }

    // The bits of the glyph's row, counted from the top of the text's rows.
    uint8_t Bits(const Glyph& glyph, int row) const
    {
        if (row < above)
            return glyph.above && row < LabelFont::kMarkRows - 1 ? glyph.above[row] : 0;
        if (row < above + LabelFont::kCapHeight)
            return glyph.capital[row - above];
        return glyph.below;
    }
};

// Whether the text's glyphs ink the cell at (column, row), the text being `cells` with its `rows`.
bool InkedAt(const std::u32string& cells, const TextRows& rows, int column, int row)
{
    const int cell = column / LabelFont::kCellWidth, x = column % LabelFont::kCellWidth;
    if (column < 0 || row < 0 || row >= rows.Height() || cell >= static_cast<int>(cells.size()) ||
        x >= LabelFont::kGlyphWidth)
        return false;
    return rows.Bits(GlyphOf(cells[static_cast<size_t>(cell)]), row) >> (LabelFont::kGlyphWidth - 1 - x) & 1;
}

} // namespace

std::u32string LabelFont::Letters(const std::string& text)
{
    std::vector<unsigned int> codePoints(text.size());
    const int count = VtString_UTF8ToUnicode(static_cast<int>(text.size()), text.c_str(), codePoints.data(),
                                             static_cast<int>(codePoints.size()));
    return std::u32string(codePoints.begin(), codePoints.begin() + std::max(count, 0));
}

bool LabelFont::Has(char32_t c)
{
    Glyph glyph;
    return IsSharpS(c) || Find(c, &glyph);
}

int LabelFont::Width(const std::string& text)
{
    const std::u32string cells = Cells(text);
    return cells.empty() ? 0 : static_cast<int>(cells.size()) * kCellWidth - 1;
}

int LabelFont::Height(const std::string& text)
{
    return TextRows(Cells(text)).Height();
}

bool LabelFont::Inked(const std::string& text, int column, int row)
{
    const std::u32string cells = Cells(text);
    return InkedAt(cells, TextRows(cells), column, row);
}

LabelBox LabelFont::TextBox(const LabelBox& box, const std::string& text)
{
    if (text.empty())
        return LabelBox{box.x, box.y, 0, 0};
    const int textWidth = Width(text);
    const int textHeight = Height(text);
    const int fit = std::min(box.width / textWidth, box.height / (textHeight + 1));
    if (fit < 1)
        return LabelBox{box.x, box.y, 0, 0};
    // At most half the box's width or height once it has room, so the box's colour stays the most of it.
    const int scale = std::min(kLargestScale, std::max(1, fit / 2));
    const int height = textHeight * scale;
    return LabelBox{box.x + (box.width - textWidth * scale) / 2, box.y + (box.height - height) / 2, textWidth * scale,
                    height};
}

bool LabelFont::Draw(SpriteSheet& sheet, const LabelBox& box, const std::string& text, uint8_t r, uint8_t g, uint8_t b)
{
    const LabelBox ink = TextBox(box, text);
    if (ink.width == 0)
        return false;
    const std::u32string cells = Cells(text);
    const TextRows rows(cells);
    const int scale = ink.height / rows.Height();
    const uint8_t colour[3] = {r, g, b};
    for (int row = 0; row < rows.Height(); ++row)
        for (int column = 0; column < Width(text); ++column)
            if (InkedAt(cells, rows, column, row))
                Fill(sheet, ink.x + column * scale, ink.y + row * scale, scale, colour);
    return true;
}

void LabelFont::Fill(SpriteSheet& sheet, int x, int y, int scale, const uint8_t* colour)
{
    for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= sheet.width || py >= sheet.height)
                continue;
            uint8_t* p = &sheet.rgba[(static_cast<size_t>(py) * sheet.width + px) * 4];
            std::memcpy(p, colour, 3);
            p[3] = 255;
        }
    }
}

} // namespace testsupport
