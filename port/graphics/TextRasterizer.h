#pragma once
// Draws text with a system font as white ink into an 8-bit grey bitmap (row 0 at the top).
// This build draws nothing and reports a drawn size of (0, 0).
// Contract: any thread; never writes outside the bitmap.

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

class TextRasterizer {
public:
    static TextRasterSize Draw(const TextRasterRequest& request);
};

} // namespace port
