/*
 * Reads a clipped rectangle back from the surface and gathers the count, bounds and centre of the
 * pixels near one colour. Results are in surface pixels, not relative to the rectangle searched.
 */
#include "tests/support/render/ColourArea.h"

#include "tests/support/render/InkRow.h"

#include <algorithm>

namespace testsupport {

ColourArea FindColour(const GlTestContext& gl, int x, int y, int width, int height, BoxColor colour, int tolerance)
{
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + width, gl.PixelWidth()), bottom = std::min(y + height, gl.PixelHeight());
    ColourArea area;
    // Nothing is left after clipping, so the area keeps its defaults: count 0 and empty bounds.
    if (right <= left || bottom <= top)
        return area;
    const InkPicture picture = ReadRegion(gl, left, top, right - left, bottom - top);
    const Rgba wanted{colour.r, colour.g, colour.b, 255};
    double sumX = 0.0, sumY = 0.0;
    for (int py = 0; py < picture.height; ++py) {
        for (int px = 0; px < picture.width; ++px) {
            if (!InkRow::Near(picture.At(px, py), wanted, tolerance))
                continue;
            const int sx = left + px, sy = top + py;
            ++area.count;
            // Half a pixel is added to reach the pixel's centre, while the bounds hold whole pixel
            // indices, both ends included. Matches in columns 10 and 11 give left 10, right 11 and
            // centreX 11.0.
            sumX += sx + 0.5;
            sumY += sy + 0.5;
            InkBounds& b = area.bounds;
            if (b.empty) {
                b = InkBounds{false, sx, sy, sx, sy};
            } else {
                b.left = std::min(b.left, sx);
                b.right = std::max(b.right, sx);
                b.top = std::min(b.top, sy);
                b.bottom = std::max(b.bottom, sy);
            }
        }
    }
    // Guards the division when no pixel matched.
    if (area.count > 0) {
        area.centreX = sumX / area.count;
        area.centreY = sumY / area.count;
    }
    return area;
}

bool SameColour(const BoxColor& expected, const Rgba& actual)
{
    auto near = [](int a, int b) { return a - b <= 2 && b - a <= 2; };
    return near(expected.r, actual.r) && near(expected.g, actual.g) && near(expected.b, actual.b);
}

} // namespace testsupport
