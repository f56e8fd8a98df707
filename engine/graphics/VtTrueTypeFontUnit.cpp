/*
 * Turns marked-up UTF-8 text into a picture with one texture per unit. Layout decodes the text,
 * ParseMarkup splits it into plain characters and marks, LayoutCodePoints places glyph bitmaps
 * with a moving pen, AlignLines shifts whole lines, and Render paints them into an RGBA canvas
 * that becomes the texture. Glyphs and marks are tied together by the index of the plain
 * character: italic marks act during placement, colour marks during painting. The font face is
 * shared between units, so its size and slant are set again for each layout.
 */
#include "engine/graphics/VtTrueTypeFontUnit.h"

#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/graphics/VtTrueTypeFont_TTFFileData.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtString.h"
#include "port/graphics/GlyphBitmap.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// One placed glyph. The bitmap holds one coverage byte per pixel in rows of exactly `width` bytes,
// x and y are its top-left corner on the canvas, and charIndex counts plain characters after the
// markup is removed.
struct VtTrueTypeFontUnit::Glyph {
    std::vector<uint8_t> bitmap;
    int32_t width;
    int32_t rows;
    int32_t charIndex;
    int32_t line;
    int32_t x;
    int32_t y;
};

// The writing position. Here y is the top of the current line, not its baseline; widestX and
// lowestY record how far the text reached and become the box in auto-size mode 1.
struct VtTrueTypeFontUnit::Pen {
    double x = 0.0;
    double y = 0.0;
    double widestX = 0.0;
    double lowestY = 0.0;
    int32_t line = 0;
    bool italic = false;
};

namespace {

constexpr double kSmallestFontSize = 1.0;
constexpr double kLargestFontSize = 1024.0;
constexpr int kLargestCanvasSide = 4096;
// The length of a colour value such as R255G128B000, without the three characters that introduce
// the mark.
constexpr size_t kColourMarkLength = 12;
constexpr int kEmptyAutoSizeSide = 5;

bool IsWhiteSpace(unsigned int c)
{
    return c == 9 || c == 11 || c == 12 || c == 32 || c == 0x3000;
}

bool IsLineFeed(unsigned int c)
{
    return c == 10 || c == 13;
}

void SetItalic(FT_Face face, bool italic)
{
    // The matrix is in 16.16 fixed point, so 0x4000 is 0.25: a point 40 units above the baseline
    // moves 10 to the right. The transform stays on the face, so upright text has to set the
    // identity matrix again.
    FT_Matrix matrix = {0x10000, italic ? 0x4000 : 0, 0, 0x10000};
    FT_Set_Transform(face, &matrix, nullptr);
}

// Reads "R%03dG%03dB%03d" from the 12 code points at `from`; false unless each is 0 to 255.
bool ReadColourMark(const std::vector<unsigned int>& codePoints, size_t from, VtTrueTypeFontUnit::Mark* mark)
{
    // A code point takes up to four bytes in UTF-8, plus one for the terminating zero.
    char utf8[kColourMarkLength * 4 + 1] = {};
    VtString_UnicodeArrayToUTF8(static_cast<int>(kColourMarkLength), &codePoints[from], utf8, sizeof utf8);
    int red = -1, green = -1, blue = -1;
    if (std::sscanf(utf8, "R%03dG%03dB%03d", &red, &green, &blue) != 3)
        return false;
    // Three characters can also hold -01 or 999, hence the range check. The mark is not changed
    // until all three values have passed.
    const auto inRange = [](int v) { return v >= 0 && v <= 255; };
    if (!inRange(red) || !inRange(green) || !inRange(blue))
        return false;
    mark->kind = 'C';
    mark->red = red / 255.0;
    mark->green = green / 255.0;
    mark->blue = blue / 255.0;
    return true;
}

uint8_t Premultiplied(double channel, uint8_t coverage)
{
    // A channel of 0.5 gives level 127, and with coverage 128 the result is 127 * 128 / 255 = 63.
    // The clamp keeps colours outside 0 to 1 within a byte.
    const int level = std::clamp(static_cast<int>(255 * channel), 0, 255);
    return static_cast<uint8_t>(level * coverage / 255);
}

} // namespace

VtTrueTypeFontUnit::~VtTrueTypeFontUnit()
{
    // The font is not deleted, since it belongs to VtTrueTypeFont and other units may use it.
    delete m_texture;
    std::free(m_text);
    m_rendered = 0;
    m_slot = -1;
}

void VtTrueTypeFontUnit::Layout(VtTrueTypeFont_TTFFileData* font, const VtRect& box, double fontSize, int32_t alignment,
                                const VtGraphic_Color& color, const char* text, int32_t newlineMode,
                                int32_t autoSizeMode)
{
    m_box = box;
    m_fontSize = fontSize;
    m_alignment = alignment;
    m_color = color;
    m_newlineMode = newlineMode;
    m_autoSizeMode = autoSizeMode;
    m_font = font;
    ReplaceText(text);
    m_inkRect = VtRect();
    if (fontSize > kLargestFontSize)
        VtDebug_Log("VtTrueTypeFontUnit : font size %.1f is too large", fontSize);
    // Written as a negated range so that a NaN size is rejected too. Unusable input still gets a
    // blank texture where the box allows one, and a line count of 0.
    if (!*m_text || !(fontSize >= kSmallestFontSize && fontSize <= kLargestFontSize) || !font || !font->GetFace()) {
        RenderEmpty();
        m_lineCount = 0;
        return;
    }
    const size_t length = std::strlen(m_text);
    // UTF-8 spends at least one byte on a code point, so the byte length is room enough. A
    // negative result from the decoder is treated as no text.
    std::vector<unsigned int> codePoints(length + 1, 0);
    const int decoded =
        VtString_UTF8ToUnicode(static_cast<int>(length), m_text, codePoints.data(), static_cast<int>(length));
    codePoints.resize(static_cast<size_t>(std::max(decoded, 0)));
    std::vector<Mark> marks;
    const std::vector<unsigned int> plain = ParseMarkup(codePoints, &marks);
    // FreeType gets whole pixels, so 18.7 renders at 18, while line height and spaces go on using
    // the unrounded size.
    const FT_UInt pixels = static_cast<FT_UInt>(fontSize);
    FT_Set_Pixel_Sizes(font->GetFace(), pixels, pixels);
    std::vector<Glyph> glyphs;
    LayoutCodePoints(plain, marks, &glyphs);
    // Alignment needs the final box width, which auto-size mode 1 knows only after the layout, and
    // must be done before the glyphs are painted.
    AlignLines(&glyphs);
    Render(glyphs, marks);
    m_rendered = 1;
}

void VtTrueTypeFontUnit::ReplaceText(const char* text)
{
    std::free(m_text);
    // Null is stored as an empty string, so Layout can read the first character without a check.
    m_text = strdup(text ? text : "");
}

std::vector<unsigned int> VtTrueTypeFontUnit::ParseMarkup(const std::vector<unsigned int>& codePoints,
                                                          std::vector<Mark>* marks)
{
    std::vector<unsigned int> plain;
    plain.reserve(codePoints.size());
    const size_t count = codePoints.size();
    size_t i = 0;
    while (i < count) {
        const bool markStart = codePoints[i] == '@' && i + 2 < count && codePoints[i + 1] == '#';
        const unsigned int kind = markStart ? codePoints[i + 2] : 0;
        // The mark takes the index of the next plain character: "a@#Ib" yields the plain text "ab"
        // and an italic mark at index 1.
        Mark mark = {static_cast<int32_t>(plain.size()), static_cast<char>(kind), 0.0, 0.0, 0.0};
        // A doubled hash is the escape: "@##" puts a literal "@#" into the text.
        if (kind == '#') {
            plain.push_back('@');
            plain.push_back('#');
            i += 3;
        } else if (kind == 'C') {
            const size_t from = i + 3;
            if (from + kColourMarkLength <= count && ReadColourMark(codePoints, from, &mark))
                marks->push_back(mark);
            // The twelve characters are skipped even when they do not form a valid colour, so a
            // broken mark does not show up as text. The minimum stops the index at the end of a
            // truncated one.
            i = std::min(count, from + kColourMarkLength);
        } else if (kind == 'I' || kind == 'R') {
            marks->push_back(mark);
            i += 3;
        } else {
            // An unknown mark is not removed: the "@" is kept and the characters after it are read
            // as ordinary text.
            plain.push_back(codePoints[i]);
            ++i;
        }
    }
    return plain;
}

int32_t VtTrueTypeFontUnit::LineLimit() const
{
    // These modes use a single line. With auto-size the number has no effect, because BreakLine
    // then ignores the limit.
    if (m_newlineMode != 0 || m_autoSizeMode != 0)
        return 1;
    const double lineHeight = m_fontSize * 1.2;
    if (!(m_box.height > lineHeight))
        return 1;
    // Smallest n with lineHeight * (n + 1) >= height; the estimate is corrected for rounding.
    const double estimate = std::min(std::ceil(m_box.height / lineHeight) - 1.0, 1e9);
    // At font size 20 a line is 24 high: a box of 100 gives 4 lines, but a box of 96 gives 3, as
    // an exact fit does not count the last line.
    int32_t n = std::max(static_cast<int32_t>(estimate), 0);
    while (n > 0 && lineHeight * n >= m_box.height)
        --n;
    while (lineHeight * (n + 1) < m_box.height)
        ++n;
    return n == 0 ? 1 : n;
}

void VtTrueTypeFontUnit::LayoutCodePoints(const std::vector<unsigned int>& codePoints, const std::vector<Mark>& marks,
                                          std::vector<Glyph>* glyphs)
{
    const int32_t limit = LineLimit();
    FT_Face face = m_font->GetFace();
    Pen pen;
    size_t nextMark = 0;
    bool ended = false;
    for (size_t j = 0; j < codePoints.size() && !ended; ++j) {
        // Marks take effect before the character they point at. An italic mark toggles and a reset
        // mark turns italic off; colour marks are passed over here and handled in Render.
        for (; nextMark < marks.size() && marks[nextMark].charIndex <= static_cast<int32_t>(j); ++nextMark) {
            if (marks[nextMark].kind == 'R')
                pen.italic = false;
            else if (marks[nextMark].kind == 'I')
                pen.italic = !pen.italic;
        }
        SetItalic(face, pen.italic);
        // On the last line the dots come as soon as less than two font sizes are left: in a box
        // 100 wide at size 20, once the pen is past 60. The remaining characters are not measured.
        if (m_autoSizeMode == 0 && pen.line == limit - 1 && pen.x + 2 * m_fontSize > m_box.width) {
            AppendEllipsis(&pen, static_cast<int32_t>(j), glyphs);
            BreakLine(limit, &pen);
            ended = true;
            break;
        }
        const unsigned int c = codePoints[j];
        // Line feeds follow the newline mode: 0 breaks the line, 1 makes them a space, and other
        // values drop them.
        if (IsWhiteSpace(c) || (IsLineFeed(c) && m_newlineMode == 1))
            ended = !AddSpace(limit, &pen);
        else if (IsLineFeed(c) && m_newlineMode == 0)
            ended = !BreakLine(limit, &pen);
        else if (!IsLineFeed(c))
            ended = !AddGlyph(c, static_cast<int32_t>(j), limit, &pen, glyphs);
    }
    // Counts the line still being written and moves lowestY to its bottom. When the loop ended
    // early, a BreakLine has already done this for the last line.
    if (!ended)
        BreakLine(limit, &pen);
    m_lineCount = pen.line;
    if (m_autoSizeMode == 1) {
        m_box.width = pen.widestX;
        m_box.height = pen.lowestY;
    }
}

bool VtTrueTypeFontUnit::BreakLine(int32_t lineLimit, Pen* pen) const
{
    pen->x = 0.0;
    // The line top stays on whole pixels: at size 18 a line is 21.6 high and the tops are 0, 21,
    // 42.
    pen->y = std::trunc(pen->y + m_fontSize * 1.2);
    pen->lowestY = std::max(pen->lowestY, pen->y);
    ++pen->line;
    // False means the last permitted line is used up, which ends the layout in the callers.
    return m_autoSizeMode != 0 || pen->line < lineLimit;
}

bool VtTrueTypeFontUnit::AddSpace(int32_t lineLimit, Pen* pen) const
{
    const double space = m_fontSize * 0.5;
    if (m_autoSizeMode == 1)
        pen->x += std::trunc(space);
    else if (m_autoSizeMode != 0)
        return true;
    else if (pen->x + space > m_box.width)
        return BreakLine(lineLimit, pen);
    else
        pen->x += space;
    pen->widestX = std::max(pen->widestX, pen->x);
    return true;
}

bool VtTrueTypeFontUnit::AddGlyph(unsigned int codePoint, int32_t charIndex, int32_t lineLimit, Pen* pen,
                                  std::vector<Glyph>* glyphs)
{
    FT_Face face = m_font->GetFace();
    // Embedded bitmaps are refused so that the glyph comes from its outline, which the italic
    // transform can slant. A glyph that fails to load or render is skipped and the text goes on.
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, codePoint), FT_LOAD_NO_BITMAP)) {
        VtDebug_Log("VtTrueTypeFont : Failed Load Glyph");
        return true;
    }
    const FT_GlyphSlot slot = face->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) {
        VtDebug_Log("VtTrueTypeFont : Failed Render Glyph.");
        return true;
    }
    // Advances are in 1/64 pixel, so 832 becomes 13. Wrapping happens at this glyph, not at the
    // word; when no line is left the glyph is dropped.
    const long advance = slot->advance.x >> 6;
    if (m_autoSizeMode == 0 && pen->x + advance > m_box.width && !BreakLine(lineLimit, pen))
        return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int32_t width = static_cast<int32_t>(bitmap.width);
    const int32_t rows = static_cast<int32_t>(bitmap.rows);
    // The bitmap is copied because the face has a single glyph slot that the next load overwrites.
    // The baseline lies one font size below the line top: with the top at 24, size 20 and a
    // bitmap_top of 15, the glyph starts at y 29.
    glyphs->push_back(Glyph{port::GlyphBitmap::CopyRows(bitmap.buffer, width, rows, bitmap.pitch), width, rows,
                            charIndex, pen->line, static_cast<int32_t>(pen->x + slot->bitmap_left),
                            static_cast<int32_t>(pen->y + m_fontSize - slot->bitmap_top)});
    pen->x = std::trunc(pen->x + advance);
    pen->widestX = std::max(pen->widestX, pen->x);
    return true;
}

void VtTrueTypeFontUnit::AppendEllipsis(Pen* pen, int32_t nextCharIndex, std::vector<Glyph>* glyphs) const
{
    FT_Face face = m_font->GetFace();
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, '.'), FT_LOAD_NO_BITMAP)) {
        VtDebug_Log("VtTrueTypeFont : Failed Load Glyph.");
        return;
    }
    const FT_GlyphSlot slot = face->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) {
        VtDebug_Log("VtTrueTypeFont : Failed Render.");
        return;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    const int32_t width = static_cast<int32_t>(bitmap.width);
    const int32_t rows = static_cast<int32_t>(bitmap.rows);
    const std::vector<uint8_t> dot = port::GlyphBitmap::CopyRows(bitmap.buffer, width, rows, bitmap.pitch);
    const long advance = slot->advance.x >> 6;
    // Each dot gets its own index, starting at the first character left out, because Render keeps
    // one glyph per index. The width is not checked here; Render cuts off what lies beyond the
    // canvas.
    for (int32_t k = 0; k < 3; ++k) {
        glyphs->push_back(Glyph{dot, width, rows, nextCharIndex + k, pen->line, static_cast<int32_t>(pen->x),
                                static_cast<int32_t>(pen->y + m_fontSize - slot->bitmap_top)});
        pen->x = std::trunc(pen->x + advance);
    }
}

void VtTrueTypeFontUnit::AlignLines(std::vector<Glyph>* glyphs) const
{
    if (m_alignment != 1 && m_alignment != 2)
        return;
    size_t first = 0;
    while (first < glyphs->size()) {
        const int32_t line = (*glyphs)[first].line;
        size_t end = first;
        int32_t left = (*glyphs)[first].x;
        int32_t right = left + (*glyphs)[first].width;
        // Layout appends line by line, so the glyphs of a line are neighbours. The extent is taken
        // from the bitmaps, not from the pen, so trailing spaces do not count.
        for (; end < glyphs->size() && (*glyphs)[end].line == line; ++end) {
            left = std::min(left, (*glyphs)[end].x);
            right = std::max(right, (*glyphs)[end].x + (*glyphs)[end].width);
        }
        // For a line from 10 to 90 in a box 200 wide, centring shifts by 100 - 50 = 50 and right
        // alignment by 200 - 90 = 110.
        const int32_t shift = m_alignment == 1
                                  ? static_cast<int32_t>(m_box.width * 0.5) - static_cast<int32_t>((left + right) * 0.5)
                                  : static_cast<int32_t>(m_box.width - right);
        for (size_t k = first; k < end; ++k)
            (*glyphs)[k].x += shift;
        first = end;
    }
}

void VtTrueTypeFontUnit::Render(const std::vector<Glyph>& glyphs, const std::vector<Mark>& marks)
{
    const int width = static_cast<int>(m_box.width);
    const int height = static_cast<int>(m_box.height);
    // Auto-sized text can grow past the limit as well, so the check is made on the final box. The
    // unit is then left without a texture.
    if (width > kLargestCanvasSide || height > kLargestCanvasSide) {
        VtDebug_Log("VtTrueTypeFontUnit : canvas %d x %d is too large", width, height);
        ReplaceTexture(0, 0, std::vector<uint8_t>());
        return;
    }
    std::vector<uint8_t> canvas(width > 0 && height > 0 ? static_cast<size_t>(width) * height * 4 : 0, 0);
    int32_t lastIndex = -1;
    for (const Glyph& glyph : glyphs)
        lastIndex = std::max(lastIndex, glyph.charIndex);
    // Characters without a glyph, such as spaces, stay null.
    std::vector<const Glyph*> byIndex(static_cast<size_t>(lastIndex + 1), nullptr);
    for (const Glyph& glyph : glyphs)
        byIndex[static_cast<size_t>(glyph.charIndex)] = &glyph;
    VtGraphic_Color color = m_color;
    size_t nextMark = 0;
    // Walks through indexes without a glyph too, so a colour set in front of a space still holds
    // for the text after it.
    for (int32_t index = 0; index <= lastIndex; ++index) {
        for (; nextMark < marks.size() && marks[nextMark].charIndex < index; ++nextMark) {
        }
        // When several colour or reset marks share an index, the first one decides. A reset
        // returns to the colour given to Layout.
        for (size_t m = nextMark; m < marks.size() && marks[m].charIndex == index; ++m) {
            if (marks[m].kind == 'R' || marks[m].kind == 'C') {
                color = marks[m].kind == 'R' ? m_color : VtGraphic_Color{marks[m].red, marks[m].green, marks[m].blue};
                break;
            }
        }
        const Glyph* glyph = byIndex[static_cast<size_t>(index)];
        if (!glyph || canvas.empty())
            continue;
        for (int32_t row = 0; row < glyph->rows; ++row) {
            const int32_t y = glyph->y + row;
            for (int32_t column = 0; column < glyph->width; ++column) {
                const int32_t x = glyph->x + column;
                if (x < 0 || y < 0 || x >= width || y >= height)
                    continue;
                const uint8_t coverage = glyph->bitmap[static_cast<size_t>(row) * glyph->width + column];
                uint8_t* pixel = &canvas[(static_cast<size_t>(y) * width + x) * 4];
                // The colour is multiplied by the coverage, which also serves as alpha.
                pixel[0] = Premultiplied(color.red, coverage);
                pixel[1] = Premultiplied(color.green, coverage);
                pixel[2] = Premultiplied(color.blue, coverage);
                pixel[3] = coverage;
            }
        }
    }
    ReplaceTexture(width, height, canvas);
    m_inkRect = InkBounds(canvas, width, height);
}

void VtTrueTypeFontUnit::RenderEmpty()
{
    // Auto-size mode 1 has no text to measure, so it uses a small fixed square; the other modes
    // keep the size of the box. A size that cannot be drawn leads to no texture.
    const int width = m_autoSizeMode == 1 ? kEmptyAutoSizeSide : static_cast<int>(m_box.width);
    const int height = m_autoSizeMode == 1 ? kEmptyAutoSizeSide : static_cast<int>(m_box.height);
    const bool drawable = width > 0 && height > 0 && width <= kLargestCanvasSide && height <= kLargestCanvasSide;
    ReplaceTexture(width, height, std::vector<uint8_t>(drawable ? static_cast<size_t>(width) * height * 4 : 0, 0));
}

void VtTrueTypeFontUnit::ReplaceTexture(int width, int height, const std::vector<uint8_t>& pixels)
{
    delete m_texture;
    m_texture = nullptr;
    // Empty pixels mean there is no texture: the old one is already gone and m_texture stays null.
    if (pixels.empty())
        return;
    m_texture = new VtGraphicTexture2D();
    m_texture->CreateFromPixels(0, width, height, pixels.data());
}

VtRect VtTrueTypeFontUnit::InkBounds(const std::vector<uint8_t>& pixels, int width, int height)
{
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Only the alpha byte decides, so black text counts as ink.
            if (pixels[(static_cast<size_t>(y) * width + x) * 4 + 3] == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // Without ink the whole canvas is returned. Otherwise both edges are included: ink in columns
    // 3 to 7 and rows 2 to 5 gives (3, 2) with size 5 x 4.
    if (right < 0)
        return VtRect::Make(0, 0, width, height);
    return VtRect::Make(left, top, right - left + 1, bottom - top + 1);
}
