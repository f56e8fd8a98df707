/*
 * Builds a picture of the absolute channel differences and hands it to FindInk for the bounds,
 * while the same pass sums the new colours of strongly changed pixels for the mean.
 */
#include "tests/support/render/ImageInk.h"

#include "port/ui/views/Image.h"

#include <algorithm>

#include <cstdlib>

namespace testsupport {
namespace {

// A channel change above this counts towards the ink's colour.
constexpr int kStrongChange = 100;

} // namespace

ImageInk InkDrawnInto(const port::ui::Image& before, const port::ui::Image& after)
{
    InkPicture changed;
    changed.width = after.Width();
    changed.height = after.Height();
    changed.rgba.assign(after.Pixels().size(), 0);
    const std::vector<uint8_t>& was = before.Pixels();
    const std::vector<uint8_t>& now = after.Pixels();
    double red = 0, green = 0, blue = 0;
    int strong = 0;
    // Stops at the end of the shorter picture, and a trailing partial pixel is skipped.
    for (size_t i = 0; i + 3 < now.size() && i + 3 < was.size(); i += 4) {
        int largest = 0;
        for (size_t c = 0; c < 3; ++c) {
            const int difference = std::abs(now[i + c] - was[i + c]);
            changed.rgba[i + c] = static_cast<uint8_t>(difference);
            largest = std::max(largest, difference);
        }
        changed.rgba[i + 3] = 255;
        // Weak changes, such as blended glyph edges, would pull the mean towards the background. A
        // largest change of exactly 100 is not counted.
        if (largest > kStrongChange) {
            red += now[i];
            green += now[i + 1];
            blue += now[i + 2];
            ++strong;
        }
    }
    ImageInk ink;
    ink.bounds = FindInk(changed);
    // If no change was strong, the colour stays zero, even where weaker changes were recorded for
    // the bounds.
    if (strong > 0) {
        ink.red = red / strong / 255;
        ink.green = green / strong / 255;
        ink.blue = blue / strong / 255;
    }
    return ink;
}

} // namespace testsupport
