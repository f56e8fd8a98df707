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
    // The capitals French, German and Italian words need: the mark in the top row over a letter of six rows.
    {U'\u00C0', {8, 14, 17, 17, 31, 17, 17}}, {U'\u00C2', {4, 14, 17, 17, 31, 17, 17}},
    {U'\u00C4', {10, 14, 17, 17, 31, 17, 17}}, {U'\u00C7', {14, 17, 16, 16, 17, 14, 4}},
    {U'\u00C8', {8, 31, 16, 30, 16, 16, 31}},  {U'\u00C9', {2, 31, 16, 30, 16, 16, 31}},
    {U'\u00CA', {4, 31, 16, 30, 16, 16, 31}},  {U'\u00CB', {10, 31, 16, 30, 16, 16, 31}},
    {U'\u00CC', {8, 14, 4, 4, 4, 4, 14}},      {U'\u00CE', {4, 14, 4, 4, 4, 4, 14}},
    {U'\u00CF', {10, 14, 4, 4, 4, 4, 14}},     {U'\u00D2', {8, 14, 17, 17, 17, 17, 14}},
    {U'\u00D3', {2, 14, 17, 17, 17, 17, 14}},  {U'\u00D4', {4, 14, 17, 17, 17, 17, 14}},
    {U'\u00D6', {10, 14, 17, 17, 17, 17, 14}}, {U'\u00D9', {8, 17, 17, 17, 17, 17, 14}},
    {U'\u00DB', {4, 17, 17, 17, 17, 17, 14}},  {U'\u00DC', {10, 17, 17, 17, 17, 17, 14}},
    {U'\u00DF', {14, 17, 18, 20, 18, 17, 22}},
};
// clang-format on

// The Latin-1 small letters a capital stands for (the sharp s has none of its own here).
char32_t Upper(char32_t c)
{
    if (c < 0x80)
        return static_cast<char32_t>(std::toupper(static_cast<int>(c)));
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    return c;
}

const GlyphRows* Find(char32_t c)
{
    const char32_t upper = Upper(c);
    for (const GlyphRows& glyph : kGlyphs) {
        if (glyph.c == upper)
            return &glyph;
    }
    return nullptr;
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
    return Find(c) != nullptr;
}

int LabelFont::Width(const std::string& text)
{
    const std::u32string letters = Letters(text);
    return letters.empty() ? 0 : static_cast<int>(letters.size()) * kCellWidth - 1;
}

const uint8_t* LabelFont::Glyph(char32_t c)
{
    const GlyphRows* glyph = Find(c);
    return glyph ? glyph->rows : Glyph(' ');
}

void LabelFont::DrawGlyph(SpriteSheet& sheet, int x, int y, int scale, char32_t c, const uint8_t* colour)
{
    const uint8_t* rows = Glyph(c);
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 5; ++column) {
            if (!(rows[row] >> (4 - column) & 1))
                continue;
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    const int px = x + column * scale + dx, py = y + row * scale + dy;
                    if (px < 0 || py < 0 || px >= sheet.width || py >= sheet.height)
                        continue;
                    uint8_t* p = &sheet.rgba[(static_cast<size_t>(py) * sheet.width + px) * 4];
                    std::memcpy(p, colour, 3);
                    p[3] = 255;
                }
            }
        }
    }
}

bool LabelFont::Inked(const std::string& text, int column, int row)
{
    const std::u32string letters = Letters(text);
    const int glyph = column / kCellWidth, x = column % kCellWidth;
    if (column < 0 || row < 0 || row >= kCellHeight - 1 || glyph >= static_cast<int>(letters.size()) || x >= 5)
        return false;
    return Glyph(letters[static_cast<size_t>(glyph)])[row] >> (4 - x) & 1;
}

LabelBox LabelFont::TextBox(const LabelBox& box, const std::string& text)
{
    if (text.empty())
        return LabelBox{box.x, box.y, 0, 0};
    const int textWidth = Width(text);
    const int fit = std::min(box.width / textWidth, box.height / kCellHeight);
    if (fit < 1)
        return LabelBox{box.x, box.y, 0, 0};
    // At most half the box's width or height once it has room, so the box's colour stays the most of it.
    const int scale = std::min(kLargestScale, std::max(1, fit / 2));
    const int height = (kCellHeight - 1) * scale;
    return LabelBox{box.x + (box.width - textWidth * scale) / 2, box.y + (box.height - height) / 2, textWidth * scale,
                    height};
}

bool LabelFont::Draw(SpriteSheet& sheet, const LabelBox& box, const std::string& text, uint8_t r, uint8_t g, uint8_t b)
{
    const LabelBox ink = TextBox(box, text);
    if (ink.width == 0)
        return false;
    const int scale = ink.height / (kCellHeight - 1);
    const uint8_t colour[3] = {r, g, b};
    const std::u32string letters = Letters(text);
    for (size_t i = 0; i < letters.size(); ++i)
        DrawGlyph(sheet, ink.x + static_cast<int>(i) * kCellWidth * scale, ink.y, scale, letters[i], colour);
    return true;
}

} // namespace testsupport
