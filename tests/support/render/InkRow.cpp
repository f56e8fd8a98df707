/*
 * Scans one row from left to right, skipping background pixels and either widening the last run or
 * starting a new one. Each call reads back the whole surface.
 */
#include "tests/support/render/InkRow.h"

#include <cstdlib>

namespace testsupport {

// Alpha is not compared.
bool InkRow::Near(const Rgba& a, const Rgba& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::vector<InkRun> InkRow::Read(const GlTestContext& gl, int pixelY, Rgba background, int tolerance)
{
    std::vector<InkRun> runs;
    const std::vector<uint8_t> pixels = gl.ReadPixels();
    const int width = gl.PixelWidth();
    // A row off the surface gives no runs, just like a row of plain background.
    if (pixelY < 0 || pixelY >= gl.PixelHeight())
        return runs;
    for (int x = 0; x < width; ++x) {
        const uint8_t* p = &pixels[(static_cast<size_t>(pixelY) * width + x) * 4];
        const Rgba color{p[0], p[1], p[2], p[3]};
        if (Near(color, background, tolerance))
            continue;
        // Pixels are compared with the run's first colour, not their neighbour: with tolerance 2,
        // reds 10, 12, 13 give a run of two and a new run at 13.
        if (!runs.empty() && runs.back().x + runs.back().width == x && Near(runs.back().color, color, tolerance)) {
            ++runs.back().width;
            continue;
        }
        runs.push_back({x, 1, color});
    }
    return runs;
}

} // namespace testsupport
