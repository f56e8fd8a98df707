#pragma once
// A standing figure in place of a plain box: a head, a body, arms and legs in the box's
// colour with a dark outline, on a transparent ground, so units and the hero read as
// characters. Scales with the box; boxes under 8 pixels or far from square (bars, shadows)
// stay as they are.

#include "tests/support/sprites/SpriteSheet.h"
#include "tools/gen_sample_bundle/LabelFont.h"

#include <cstdint>

class FigureShape {
  public:
    // False when the box stays as it was.
    static bool Paint(testsupport::SpriteSheet& sheet, const LabelBox& box, uint32_t colour);

  private:
    // Whether the point (in 0-1 units of the box) lies on the figure.
    static bool Inside(double u, double v);
};
