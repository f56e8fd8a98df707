#pragma once
// Draws text with a system font as white ink into an 8-bit grey bitmap (row 0 at the top),
// on FreeType with faces chosen by fontconfig (a CJK face for characters the system face
// lacks). The text wraps at spaces inside the box width (a word wider than the box breaks
// between glyphs); lines follow the face's line height; text that overflows the box height
// ends its last visible line with an ellipsis; alignment applies per line. A stroke of the
// given width is drawn under the fill, both combined by maximum coverage.
// Contract: any thread (calls are serialised); never writes outside the bitmap.

#include <cstdint>

namespace port {

struct TextRasterRequest {
    const char* utf8 = nullptr;
    const char* fontName = nullptr;
    float fontSize = 0.0f;
    // The bitmap: bitmapWidth * bitmapHeight bytes.
    uint8_t* bitmap = nullptr;
    int bitmapWidth = 0;
    int bitmapHeight = 0;
    // The box drawn in, from the bitmap's top-left corner; cut to the bitmap.
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;
    // 0 left, 1 centre, 2 right.
    int alignment = 0;
    float strokeWidth = 0.0f;
};

struct TextRasterSize {
    float width = 0.0f;
    float height = 0.0f;
};

// The system face's metrics at a size, in pixels: Draw puts a line's baseline `ascender`
// below the line's top and lines `lineHeight` apart.
struct TextRasterMetrics {
    float ascender = 0.0f;
    float descender = 0.0f; // below the baseline, positive
    float lineHeight = 0.0f;
    float xHeight = 0.0f;
};

class TextRasterizer {
  public:
    // The drawn size: the widest line by the height of the lines drawn.
    static TextRasterSize Draw(const TextRasterRequest& request);
    // The size Draw would report for the request, without a bitmap (bitmap fields unused).
    static TextRasterSize Measure(const TextRasterRequest& request);
    // The summed advances of the text on one line, spaces included (no wrapping).
    static float Advance(const char* utf8, const char* fontName, float fontSize);
    // Zero metrics when no font is installed or the size is out of range.
    static TextRasterMetrics Metrics(const char* fontName, float fontSize);
};

} // namespace port
