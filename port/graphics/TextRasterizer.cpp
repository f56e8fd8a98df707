/*
 * Measures and draws wrapped text with FreeType. Draw and Measure share LayOut, which decodes the
 * UTF-8, looks up each advance and has TextLineLayout break the lines, so both report the same
 * size for the same request; Draw then paints glyph by glyph. GlyphPainter sizes faces, remembers
 * advances and blends coverage into the canvas. The faces, their current sizes and the advance
 * table are shared by all calls, so each public function takes RasterMutex before it makes a
 * painter.
 */
#include "port/graphics/TextRasterizer.h"

#include "port/graphics/GlyphBitmap.h"
#include "port/graphics/SystemFontFaces.h"
#include "port/graphics/TextLineLayout.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>

#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace port {

namespace {

constexpr unsigned int kEllipsis = 0x2026;
constexpr float kLargestFontSize = 1024.0f;
// Upper bound for the advance table, which would otherwise grow with each new face, size and
// character.
constexpr size_t kMaxKnownAdvances = 65536;

// Guards the shared faces and both static maps below. It is not recursive, so code that holds it
// must not call a public TextRasterizer function.
std::mutex& RasterMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Code points of the UTF-8 text; a sequence cut off by the end stops decoding, a stray byte is skipped.
std::vector<unsigned int> DecodeUtf8(const char* text)
{
    std::vector<unsigned int> codePoints;
    const unsigned char* c = reinterpret_cast<const unsigned char*>(text);
    while (*c) {
        // The high bits of the lead byte give the sequence length: 0xE2 shifted right by 4 is 0xE,
        // so three bytes. A continuation byte gives 0.
        const int length = *c < 0x80 ? 1 : (*c >> 5) == 0x6 ? 2 : (*c >> 4) == 0xE ? 3 : (*c >> 3) == 0x1E ? 4 : 0;
        if (length == 0) {
            ++c;
            continue;
        }
        // Keeps the payload bits of the lead byte, 0x0F for three bytes. E2 80 A6 runs 0x2, 0x80,
        // 0x2026, the ellipsis.
        unsigned int codePoint = length == 1 ? *c : *c & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            // The closing zero fails this test too, so the loop does not read beyond the end of
            // the string. A wrong byte in mid-text also ends decoding, and the code points found
            // so far are returned.
            if ((c[k] & 0xC0) != 0x80)
                return codePoints;
            codePoint = (codePoint << 6) | (c[k] & 0x3F);
        }
        codePoints.push_back(codePoint);
        c += length;
    }
    return codePoints;
}

// The writable part of a bitmap. stride is the full row length in bytes and can exceed width when
// the box is narrower than the bitmap.
struct Canvas {
    uint8_t* pixels;
    int width;
    int height;
    int stride;
};

// Sizes, measures and paints glyphs for one request. It keeps a reference to the request, so the
// request must outlive it, and RasterMutex must be held for its whole life.
class GlyphPainter {
  public:
    GlyphPainter(const TextRasterRequest& request, const Canvas& canvas) : m_request(request), m_canvas(canvas)
    {
        // FreeType takes the stroke radius in 64ths of a pixel, hence half of 64: a width of 3
        // gives 96, or 1.5 pixels to each side of the outline. If no stroker can be made, the text
        // is drawn without a stroke.
        if (request.strokeWidth > 0.0f && !FT_Stroker_New(SystemFontFaces::Instance().Library(), &m_stroker))
            FT_Stroker_Set(m_stroker, static_cast<FT_Fixed>(request.strokeWidth * 32.0f), FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
    }
    ~GlyphPainter()
    {
        if (m_stroker)
            FT_Stroker_Done(m_stroker);
    }
    // A copy would free the same stroker twice.
    GlyphPainter(const GlyphPainter&) = delete;
    GlyphPainter& operator=(const GlyphPainter&) = delete;

    // The face of the code point at the request's size, or null. Sizing runs the face's
    // hinting setup, so a face is sized only when its last size was another.
    FT_Face SizedFace(unsigned int codePoint)
    {
        FT_Face face = SystemFontFaces::Instance().FaceFor(m_request.fontName, codePoint);
        // m_sized lists the faces this painter has already checked. That holds because the lock
        // keeps other painters from resizing them meanwhile.
        if (face && std::find(m_sized.begin(), m_sized.end(), face) == m_sized.end()) {
            FT_F26Dot6& current = FaceSizes()[face];
            if (current != SizeIn26Dot6()) {
                // At 72 dpi a point is a pixel, so fontSize counts pixels.
                FT_Set_Char_Size(face, 0, SizeIn26Dot6(), 72, 72);
                current = SizeIn26Dot6();
            }
            m_sized.push_back(face);
        }
        return face;
    }

    // Pen movement in pixels, from the table when known. No face or a failed load gives 0, and a
    // failure is not stored.
    float Advance(unsigned int codePoint)
    {
        FT_Face face = SizedFace(codePoint);
        if (!face)
            return 0.0f;
        std::map<AdvanceKey, float>& advances = Advances();
        const AdvanceKey key{face, SizeIn26Dot6(), codePoint};
        auto known = advances.find(key);
        if (known != advances.end())
            return known->second;
        if (FT_Load_Char(face, codePoint, FT_LOAD_NO_BITMAP))
            return 0.0f;
        // The table is emptied whole when full; lost entries are simply measured again.
        if (advances.size() >= kMaxKnownAdvances)
            advances.clear();
        return advances[key] = static_cast<float>(face->glyph->advance.x) / 64.0f;
    }

    // Stroke, then fill, with the pen at (x, baseline).
    void Paint(unsigned int codePoint, int x, int baseline)
    {
        FT_Face face = SizedFace(codePoint);
        FT_Glyph glyph = nullptr;
        // The glyph is taken out of the face's slot because the next load overwrites that slot.
        // NO_BITMAP asks for an outline, which the stroker needs.
        if (!face || FT_Load_Char(face, codePoint, FT_LOAD_NO_BITMAP) || FT_Get_Glyph(face->glyph, &glyph))
            return;
        if (m_stroker) {
            // The stroker works on a copy because the fill still needs the plain outline.
            FT_Glyph stroked = nullptr;
            if (!FT_Glyph_Copy(glyph, &stroked) && !FT_Glyph_Stroke(&stroked, m_stroker, 1))
                Blit(stroked, x, baseline);
            // Releases the stroked or rendered glyph, or the plain copy if stroking failed.
            if (stroked)
                FT_Done_Glyph(stroked);
        }
        Blit(glyph, x, baseline);
        FT_Done_Glyph(glyph);
    }

  private:
    using AdvanceKey = std::tuple<FT_Face, FT_F26Dot6, unsigned int>;

    // FreeType's 26.6 fixed point: a size of 12.5 becomes 800. Rounding to an integer also makes
    // it usable as an exact map key.
    FT_F26Dot6 SizeIn26Dot6() const { return static_cast<FT_F26Dot6>(std::lround(m_request.fontSize * 64.0f)); }

    // The size each face was last set to; faces stay open and only this class sizes them.
    static std::map<FT_Face, FT_F26Dot6>& FaceSizes()
    {
        static std::map<FT_Face, FT_F26Dot6> sizes;
        return sizes;
    }

    // Glyph advances by face, size and code point, so measuring needs no glyph loads.
    static std::map<AdvanceKey, float>& Advances()
    {
        static std::map<AdvanceKey, float> advances;
        return advances;
    }

    // Renders the glyph and merges it into the canvas. The glyph comes by reference because
    // rendering frees the outline and puts a bitmap glyph in its place, which the caller then
    // releases.
    void Blit(FT_Glyph& glyph, int x, int baseline) const
    {
        if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1))
            return;
        const FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
            return;
        const int width = static_cast<int>(bitmap.width);
        const int rows = static_cast<int>(bitmap.rows);
        const std::vector<uint8_t> coverage = GlyphBitmap::CopyRows(bitmap.buffer, width, rows, bitmap.pitch);
        const int left = x + bitmapGlyph->left;
        // FreeType measures top upwards from the baseline while rows count downwards: a baseline
        // of 20 and a top of 15 start at row 5.
        const int top = baseline - bitmapGlyph->top;
        for (int row = 0; row < rows && !coverage.empty(); ++row) {
            const int y = top + row;
            // Clipped row by row and column by column, since bearings, strokes and alignment can
            // place ink outside the canvas.
            if (y < 0 || y >= m_canvas.height)
                continue;
            for (int column = 0; column < width; ++column) {
                const int px = left + column;
                if (px < 0 || px >= m_canvas.width)
                    continue;
                uint8_t& pixel = m_canvas.pixels[static_cast<size_t>(y) * m_canvas.stride + px];
                // Taking the maximum keeps overlapping glyphs, or stroke and fill, from adding up
                // past 255, and makes the paint order irrelevant.
                pixel = std::max(pixel, coverage[static_cast<size_t>(row) * width + column]);
            }
        }
    }

    const TextRasterRequest& m_request;
    const Canvas m_canvas;
    FT_Stroker m_stroker = nullptr;
    std::vector<FT_Face> m_sized;
};

// Where a painter that only measures paints.
const Canvas kNoCanvas = {nullptr, 0, 0, 0};

// A request of the font alone, for measuring glyphs.
TextRasterRequest FontRequest(const char* fontName, float fontSize)
{
    TextRasterRequest request;
    request.fontName = fontName;
    request.fontSize = fontSize;
    return request;
}

// Left edge of a line, floored to a whole pixel: an 81-wide line in a box of 100 starts at 9 when
// centred and at 19 when right-aligned. Unknown alignments count as left. A line wider than the
// box gets a negative offset, which Blit clips.
float LineOffset(int alignment, float boxWidth, float lineWidth)
{
    if (alignment == 1)
        return std::floor((boxWidth - lineWidth) / 2.0f);
    if (alignment == 2)
        return std::floor(boxWidth - lineWidth);
    return 0.0f;
}

// The checks Measure needs; IsDrawable adds those for the bitmap.
bool HasText(const TextRasterRequest& request)
{
    return request.utf8 && request.fontSize > 0.0f && request.fontSize <= kLargestFontSize && request.boxWidth > 0.0f &&
           request.boxHeight > 0.0f;
}

bool IsDrawable(const TextRasterRequest& request)
{
    return HasText(request) && request.bitmap && request.bitmapWidth > 0 && request.bitmapHeight > 0;
}

// The text broken into the lines that fit the request's box, with the metrics that place them.
struct TextLayout {
    std::vector<TextLineLayout::Item> items;
    std::vector<TextLineLayout::Line> lines;
    float lineHeight = 0.0f;
    float ascender = 0.0f;

    TextRasterSize Size() const
    {
        TextRasterSize size;
        for (const TextLineLayout::Line& line : lines)
            size.width = std::max(size.width, line.width);
        size.height = lineHeight * static_cast<float>(lines.size());
        return size;
    }
};

// Fills the layout, or returns false when no face is available. The face chosen for 'A' sets line
// height and ascender for all lines, so characters from a fallback face do not change the spacing.
bool LayOut(const TextRasterRequest& request, GlyphPainter& painter, TextLayout* layout)
{
    FT_Face primary = painter.SizedFace('A');
    if (!primary)
        return false;
    layout->lineHeight = static_cast<float>(primary->size->metrics.height) / 64.0f;
    layout->ascender = static_cast<float>(primary->size->metrics.ascender) / 64.0f;
    // Line feeds get width 0 here so that no missing-glyph advance is counted for them.
    for (unsigned int codePoint : DecodeUtf8(request.utf8))
        layout->items.push_back({codePoint, TextLineLayout::IsLineFeed(codePoint) ? 0.0f : painter.Advance(codePoint)});
    layout->lines = TextLineLayout::Break(layout->items, request.boxWidth, request.boxHeight, layout->lineHeight,
                                          painter.Advance(kEllipsis));
    return true;
}

bool IsSizeInRange(float fontSize)
{
    return fontSize > 0.0f && fontSize <= kLargestFontSize;
}

} // namespace

TextRasterSize TextRasterizer::Draw(const TextRasterRequest& request)
{
    if (!IsDrawable(request))
        return TextRasterSize();
    std::lock_guard<std::mutex> lock(RasterMutex());
    // Ink is limited to the smaller of box and bitmap, with a fractional box cut down: 99.7
    // becomes 99. The stride remains the bitmap's own width.
    const Canvas canvas = {request.bitmap, std::min(request.bitmapWidth, static_cast<int>(request.boxWidth)),
                           std::min(request.bitmapHeight, static_cast<int>(request.boxHeight)), request.bitmapWidth};
    GlyphPainter painter(request, canvas);
    TextLayout layout;
    if (!LayOut(request, painter, &layout))
        return TextRasterSize();
    for (size_t k = 0; k < layout.lines.size(); ++k) {
        const TextLineLayout::Line& line = layout.lines[k];
        // Computed from the line number, not summed, so rounding does not build up: with a line
        // height of 14.5 and an ascender of 11 the baselines are 11, 26 and 40.
        const int baseline = static_cast<int>(std::lround(k * layout.lineHeight + layout.ascender));
        float x = LineOffset(request.alignment, request.boxWidth, line.width);
        for (size_t i = line.begin; i < line.end; ++i) {
            // Spaces leave no ink but still move the pen. x stays fractional and only the painted
            // position is rounded.
            if (!TextLineLayout::IsSpace(layout.items[i].codePoint))
                painter.Paint(layout.items[i].codePoint, static_cast<int>(std::lround(x)), baseline);
            x += layout.items[i].advance;
        }
        if (line.ellipsis)
            painter.Paint(kEllipsis, static_cast<int>(std::lround(x)), baseline);
    }
    return layout.Size();
}

TextRasterSize TextRasterizer::Measure(const TextRasterRequest& request)
{
    if (!HasText(request))
        return TextRasterSize();
    std::lock_guard<std::mutex> lock(RasterMutex());
    GlyphPainter painter(request, kNoCanvas);
    TextLayout layout;
    if (!LayOut(request, painter, &layout))
        return TextRasterSize();
    return layout.Size();
}

float TextRasterizer::Advance(const char* utf8, const char* fontName, float fontSize)
{
    if (!utf8 || !IsSizeInRange(fontSize))
        return 0.0f;
    std::lock_guard<std::mutex> lock(RasterMutex());
    // A named local, because the painter refers to it until the function returns.
    const TextRasterRequest request = FontRequest(fontName, fontSize);
    GlyphPainter painter(request, kNoCanvas);
    float advance = 0.0f;
    for (unsigned int codePoint : DecodeUtf8(utf8))
        advance += TextLineLayout::IsLineFeed(codePoint) ? 0.0f : painter.Advance(codePoint);
    return advance;
}

TextRasterMetrics TextRasterizer::Metrics(const char* fontName, float fontSize)
{
    TextRasterMetrics metrics;
    if (!IsSizeInRange(fontSize))
        return metrics;
    std::lock_guard<std::mutex> lock(RasterMutex());
    const TextRasterRequest request = FontRequest(fontName, fontSize);
    GlyphPainter painter(request, kNoCanvas);
    // The character only selects the face; the metrics read below belong to the whole face at this
    // size.
    FT_Face face = painter.SizedFace('x');
    if (!face)
        return metrics;
    const FT_Size_Metrics& sized = face->size->metrics;
    metrics.ascender = static_cast<float>(sized.ascender) / 64.0f;
    // FreeType gives the descender as negative below the baseline, so the sign is turned.
    metrics.descender = static_cast<float>(-sized.descender) / 64.0f;
    metrics.lineHeight = static_cast<float>(sized.height) / 64.0f;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // The OS/2 table has sxHeight from version 2 on. y_scale turns font units into 64ths of a
    // pixel: 500 units of a 1000-unit em at size 20 come to 640, or 10 pixels. Without a usable
    // value, half the ascender stands in.
    if (os2 && os2->version >= 2 && os2->sxHeight > 0)
        metrics.xHeight = static_cast<float>(FT_MulFix(os2->sxHeight, sized.y_scale)) / 64.0f;
    else
        metrics.xHeight = metrics.ascender / 2.0f;
    return metrics;
}

} // namespace port
