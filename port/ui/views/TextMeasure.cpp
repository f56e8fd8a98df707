/*
 * Puts text, font and box into one raster request and returns the measured size; the public calls
 * differ only in the text and box they pass.
 */
#include "port/ui/views/TextMeasure.h"

#include "port/graphics/TextRasterizer.h"

namespace port {
namespace ui {
namespace {

// A box side of a million points, so that in practice only line feeds break a line.
constexpr double kUnbounded = 1.0e6;

Size Measure(const std::string& text, const Font& font, double width, double height)
{
    if (text.empty())
        return Size();
    TextRasterRequest request;
    request.utf8 = text.c_str();
    request.fontName = font.Pattern();
    request.fontSize = static_cast<float>(font.size);
    request.boxWidth = static_cast<float>(width);
    request.boxHeight = static_cast<float>(height);
    const TextRasterSize measured = TextRasterizer::Measure(request);
    return {measured.width, measured.height};
}

} // namespace

Size TextMeasure::LineSize(const std::string& text, const Font& font)
{
    return Measure(text, font, kUnbounded, kUnbounded);
}

Size TextMeasure::WrappedSize(const std::string& text, const Font& font, double width, double height)
{
    return Measure(text, font, width, height);
}

double TextMeasure::LineHeight(const Font& font)
{
    // A single letter stands in for the line, since empty text would give a height of zero.
    return Measure("A", font, kUnbounded, kUnbounded).height;
}

} // namespace ui
} // namespace port
