#pragma once
// Reads one pixel row of the offscreen context as runs of equal colour that differ from
// the background: where solid-coloured fixture boxes were drawn, left to right.

#include "tests/support/render/GlTestContext.h"

#include <vector>

namespace testsupport {

struct InkRun {
    int x = 0;
    int width = 0;
    Rgba color;
};

class InkRow {
  public:
    // Colours within `tolerance` per channel count as equal.
    static std::vector<InkRun> Read(const GlTestContext& gl, int pixelY, Rgba background, int tolerance = 2);
    static bool Near(const Rgba& a, const Rgba& b, int tolerance = 2);
};

} // namespace testsupport
