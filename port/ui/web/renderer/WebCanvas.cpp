/*
 * Paints into an RGBA buffer by cutting each shape to the clip first and then blending it pixel by
 * pixel. The drawing calls pass their box through Clipped, walk only the pixels left, and end in
 * Blend, which does no bounds check of its own and relies on that. The clip stack holds boxes
 * already cut to the ones below them, so its last entry alone is the clip in force. Pushes and
 * pops have to pair up around the drawing they are meant for.
 */
#include "port/ui/web/renderer/WebCanvas.h"

#include "port/ui/views/Image.h"

#include <algorithm>

#include <vector>

namespace port {
namespace ui {
namespace {

WebCanvas::Box Intersection(const WebCanvas::Box& a, const WebCanvas::Box& b)
{
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    // Boxes that do not meet would give a negative size; held at zero, they make the pixel loops
    // run no turns.
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

} // namespace

WebCanvas::WebCanvas(int width, int height)
    : m_width(std::max(0, width)), m_height(std::max(0, height)),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4, 0)
{
}

void WebCanvas::PushClip(const Box& box)
{
    m_clips.push_back(Clipped(box));
}

void WebCanvas::PopClip()
{
    // A pop with nothing pushed is ignored, and the clip stays the whole picture.
    if (!m_clips.empty())
        m_clips.pop_back();
}

WebCanvas::Box WebCanvas::Clipped(const Box& box) const
{
    const Box limit = m_clips.empty() ? Box{0, 0, m_width, m_height} : m_clips.back();
    return Intersection(box, limit);
}

void WebCanvas::Blend(int x, int y, Color color, unsigned coverage)
{
    // Coverage scales the colour's alpha: alpha 128 at coverage 128 gives 128 * 128 / 255 = 64.
    const unsigned sourceAlpha = color.alpha * coverage / 255;
    if (sourceAlpha == 0)
        return;
    uint8_t* pixel = &m_pixels[(static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
    if (sourceAlpha == 255) {
        pixel[0] = color.red;
        pixel[1] = color.green;
        pixel[2] = color.blue;
        pixel[3] = 255;
        return;
    }
    // Source-over with straight alpha: weights of the source and of what shows through.
    const unsigned under = pixel[3] * (255 - sourceAlpha) / 255;
    // Half-opaque red (alpha 128) over opaque white: under is 127, alpha is 255, and green becomes
    // (0 * 128 + 255 * 127 + 127) / 255 = 127. The alpha / 2 rounds to nearest, and alpha cannot
    // be zero here because sourceAlpha is not.
    const unsigned alpha = sourceAlpha + under;
    const uint8_t source[3] = {color.red, color.green, color.blue};
    for (int c = 0; c < 3; ++c)
        pixel[c] = static_cast<uint8_t>((source[c] * sourceAlpha + pixel[c] * under + alpha / 2) / alpha);
    pixel[3] = static_cast<uint8_t>(alpha);
}

void WebCanvas::Fill(const Box& box, Color color)
{
    const Box area = Clipped(box);
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            Blend(x, y, color, 255);
}

void WebCanvas::FillCoverage(int x, int y, const uint8_t* coverage, int width, int height, Color color)
{
    // The map is indexed from the unclipped corner (x, y), so a clipped edge skips map cells and
    // does not shift the glyphs.
    const Box area = Clipped({x, y, width, height});
    for (int py = area.y; py < area.y + area.height; ++py)
        for (int px = area.x; px < area.x + area.width; ++px)
            Blend(px, py, color, coverage[static_cast<size_t>(py - y) * static_cast<size_t>(width) + (px - x)]);
}

void WebCanvas::FillEllipse(const Box& box, Color color, bool ring, int thickness)
{
    if (box.width <= 0 || box.height <= 0)
        return;
    const double rx = box.width / 2.0, ry = box.height / 2.0;
    const double cx = box.x + rx, cy = box.y + ry;
    const double innerX = std::max(0.0, rx - thickness), innerY = std::max(0.0, ry - thickness);
    const Box area = Clipped(box);
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            // Pixels are tested at their centres, hence the half.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if ((dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) > 1.0)
                continue;
            // When the thickness reaches a radius there is no hole; the checks on innerX and
            // innerY also keep the division from dividing by zero.
            const bool inside =
                innerX > 0 && innerY > 0 && (dx * dx) / (innerX * innerX) + (dy * dy) / (innerY * innerY) < 1.0;
            if (!ring || !inside)
                Blend(x, y, color, 255);
        }
    }
}

void WebCanvas::DrawImage(const Image& image, const Box& box)
{
    DrawTiled(image, box, box);
}

void WebCanvas::DrawTiled(const Image& image, const Box& tile, const Box& area)
{
    if (image.IsEmpty() || tile.width <= 0 || tile.height <= 0)
        return;
    const Box drawn = Clipped(area);
    if (drawn.width <= 0 || drawn.height <= 0)
        return;
    // The image pixel each canvas column and row shows, worked out once.
    auto sources = [](int from, int count, int tileStart, int tileSize, int imageSize) {
        std::vector<int> source(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            // The second modulo brings columns before the tile's start into range: with tileStart
            // 10, tileSize 4 and column 8, -2 % 4 is -2, plus 4 is 2.
            const long long offset = ((static_cast<long long>(from + i) - tileStart) % tileSize + tileSize) % tileSize;
            // The offset is below tileSize, so the result stays below imageSize: offset 2 in a
            // tile of 4 over an image 8 wide reads pixel 4.
            source[static_cast<size_t>(i)] = static_cast<int>(offset * imageSize / tileSize);
        }
        return source;
    };
    const std::vector<int> columns = sources(drawn.x, drawn.width, tile.x, tile.width, image.Width());
    const std::vector<int> rows = sources(drawn.y, drawn.height, tile.y, tile.height, image.Height());
    const std::vector<uint8_t>& pixels = image.Pixels();
    for (int y = 0; y < drawn.height; ++y) {
        const size_t row = static_cast<size_t>(rows[static_cast<size_t>(y)]) * static_cast<size_t>(image.Width());
        for (int x = 0; x < drawn.width; ++x) {
            const uint8_t* p = &pixels[(row + static_cast<size_t>(columns[static_cast<size_t>(x)])) * 4];
            Blend(drawn.x + x, drawn.y + y, {p[0], p[1], p[2], p[3]}, 255);
        }
    }
}

} // namespace ui
} // namespace port
