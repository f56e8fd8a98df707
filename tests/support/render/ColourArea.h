#pragma once
// Where a solid fixture colour landed on the offscreen surface: how many pixels of a
// rectangle show it (within a tolerance per channel), their bounds and their centre, so a
// test finds a drawn box, its size and its place, also when it was drawn turned.

#include "tests/support/render/GlTestContext.h"
#include "tests/support/render/TextInk.h"
#include "tests/support/sprites/BoxSheet.h"

namespace testsupport {

struct ColourArea {
    int count = 0;
    InkBounds bounds;
    // The mean of the pixel centres; 0 when there are none.
    double centreX = 0.0;
    double centreY = 0.0;
};

// Searches the pixel rectangle (x, y, width, height), clipped to the surface.
ColourArea FindColour(const GlTestContext& gl, int x, int y, int width, int height, BoxColor colour, int tolerance = 2);

// True when the pixel shows the colour within 2 per channel.
bool SameColour(const BoxColor& expected, const Rgba& actual);

} // namespace testsupport
