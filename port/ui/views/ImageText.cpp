/*
 * Draws text onto a copy of an image's pixels and returns it as a new image, leaving the source as
 * it was. The rasteriser fills a bitmap with one coverage byte per pixel, which is then blended
 * into the RGBA rows in the text colour. The result has its own pixels id and zero caps, even when
 * no text was drawn.
 */
#include "port/ui/views/ImageText.h"

#include "port/graphics/TextRasterizer.h"
#include "port/ui/views/Image.h"

#include <algorithm>

#include <cmath>
#include <cstdint>
#include <vector>

namespace port {
namespace ui {
namespace {

// The new colour runs from 0 to 1 while bytes run to 255: under 100, over 1 and coverage 0.5 give
// 50 + 127.5, rounded to 178.
uint8_t Mix(uint8_t under, double over, double coverage)
{
    return static_cast<uint8_t>(std::lround(under * (1 - coverage) + over * 255 * coverage));
}

// Blends the grey ink, whose (0, 0) lies at (left, top) of the image, in the colour.
void Blend(std::vector<uint8_t>& rgba, int width, int height, const std::vector<uint8_t>& ink, int inkWidth,
           int inkHeight, int left, int top, const Color& color)
{
    // Starting at -top and -left skips ink that lies before the image's edge: with left -3, x
    // begins at 3 and writes column 0.
    for (int y = std::max(0, -top); y < inkHeight && y + top < height; ++y) {
        for (int x = std::max(0, -left); x < inkWidth && x + left < width; ++x) {
            const double coverage = ink[static_cast<size_t>(y) * inkWidth + x] / 255.0 * color.alpha;
            if (coverage <= 0)
                continue;
            uint8_t* pixel = &rgba[(static_cast<size_t>(y + top) * width + (x + left)) * 4];
            pixel[0] = Mix(pixel[0], color.red, coverage);
            pixel[1] = Mix(pixel[1], color.green, coverage);
            pixel[2] = Mix(pixel[2], color.blue, coverage);
            // Coverage adds to the alpha already there: 0.5 over a clear pixel gives 128, over an
            // opaque one 255.
            pixel[3] = static_cast<uint8_t>(std::lround(coverage * 255 + pixel[3] * (1 - coverage)));
        }
    }
}

} // namespace

std::shared_ptr<const Image> ImageText::Draw(const Image& image, const std::string& text, const Font& font,
                                             const Color& color, const Rect& box)
{
    std::vector<uint8_t> rgba = image.Pixels();
    const int left = static_cast<int>(std::floor(box.x));
    const int top = static_cast<int>(std::floor(box.y));
    // The ink bitmap reaches from the box's corner to the image's far edges.
    const int inkWidth = image.Width() - left;
    // A box at x 10 in a 100-pixel image leaves 90 columns; at x -5 it needs 105, of which Blend()
    // drops the first five. A box starting at or past a far edge leaves none, and the drawing is
    // skipped.
    const int inkHeight = image.Height() - top;
    if (!text.empty() && inkWidth > 0 && inkHeight > 0) {
        std::vector<uint8_t> ink(static_cast<size_t>(inkWidth) * inkHeight, 0);
        TextRasterRequest request;
        request.utf8 = text.c_str();
        request.fontName = font.Pattern();
        request.fontSize = static_cast<float>(font.size);
        request.bitmap = ink.data();
        request.bitmapWidth = inkWidth;
        request.bitmapHeight = inkHeight;
        request.boxWidth = static_cast<float>(box.width);
        request.boxHeight = static_cast<float>(box.height);
        TextRasterizer::Draw(request);
        Blend(rgba, image.Width(), image.Height(), ink, inkWidth, inkHeight, left, top, color);
    }
    return Image::FromPixels(image.Width(), image.Height(), std::move(rgba));
}

} // namespace ui
} // namespace port
