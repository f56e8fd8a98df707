/*
 * Replaces a box on a sprite sheet with an outlined figure. Paint asks Inside about the centre of
 * each pixel to build a mask of the box, then goes over the box again, clearing what lies off the
 * figure and colouring what lies on it. Inside works in fractions of the box, u rightwards and v
 * downwards, so the same formulas serve boxes of different sizes.
 */
#include "tools/gen_sample_bundle/FigureShape.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kSmallest = 8;
constexpr uint8_t kOutline = 20;

} // namespace

bool FigureShape::Inside(double u, double v, Kind kind)
{
    // The tip at the left end's middle, the base along the right end.
    if (kind == kArrowHead)
        return std::fabs(v - 0.5) < 0.5 * u;
    // A shaft down the middle of the upper half, the head below it with its tip at the bottom.
    if (kind == kDownArrow)
        return v < 0.45 ? std::fabs(u - 0.5) < 0.14 : std::fabs(u - 0.5) < 0.5 * (1.0 - v) / 0.55;
    if (kind == kBeast) {
        const double bodyU = (u - 0.5) / 0.44, bodyV = (v - 0.6) / 0.3;
        const bool body = bodyU * bodyU + bodyV * bodyV < 1.0;
        // Two horns narrowing upwards from the body's top.
        const double hornHeight = (0.42 - v) / 0.3;
        // Each horn's half-width shrinks from 0.09 of the box at v 0.42 to 0.01 at v 0.12.
        const bool horns = v > 0.08 && v <= 0.42 &&
                           (std::fabs(u - 0.3) < 0.08 * (1.0 - hornHeight) + 0.01 ||
                            std::fabs(u - 0.7) < 0.08 * (1.0 - hornHeight) + 0.01);
        const bool legs = (std::fabs(u - 0.3) < 0.08 || std::fabs(u - 0.7) < 0.08) && v >= 0.8 && v < 0.98;
        return body || horns || legs;
    }
    const double headU = u - 0.5, headV = v - 0.2;
    const bool head = headU * headU + headV * headV < 0.16 * 0.16;
    const bool body = std::fabs(u - 0.5) < 0.17 && v > 0.36 && v < 0.7;
    const bool arms = std::fabs(u - 0.5) < 0.38 && v > 0.4 && v < 0.5;
    const bool legs = (std::fabs(u - 0.38) < 0.07 || std::fabs(u - 0.62) < 0.07) && v >= 0.7 && v < 0.98;
    return head || body || arms || legs;
}

bool FigureShape::Paint(testsupport::SpriteSheet& sheet, const testsupport::LabelBox& box, uint32_t colour, Kind kind)
{
    // Refuses before a pixel is touched. A box of 20 by 10 passes, one of 21 by 10 does not.
    if (box.width < kSmallest || box.height < kSmallest || box.width > 2 * box.height || box.height > 2 * box.width)
        return false;
    // The mask must be complete before painting starts, as the edge test also looks right and
    // down.
    std::vector<bool> on(static_cast<size_t>(box.width) * box.height);
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x)
            on[static_cast<size_t>(y) * box.width + x] = Inside((x + 0.5) / box.width, (y + 0.5) / box.height, kind);
    }
    // Points outside the box count as off, so a figure that reaches the box's side is still
    // outlined there.
    auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < box.width && y < box.height && on[static_cast<size_t>(y) * box.width + x];
    };
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x) {
            uint8_t* p = &sheet.rgba[(static_cast<size_t>(box.y + y) * sheet.width + box.x + x) * 4];
            if (!at(x, y)) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            const bool edge = !at(x - 1, y) || !at(x + 1, y) || !at(x, y - 1) || !at(x, y + 1);
            p[0] = edge ? kOutline : static_cast<uint8_t>(colour >> 16);
            p[1] = edge ? kOutline : static_cast<uint8_t>(colour >> 8);
            p[2] = edge ? kOutline : static_cast<uint8_t>(colour);
            p[3] = 255;
        }
    }
    return true;
}
