#pragma once
// A standing figure in place of a plain box, in the box's colour with a dark outline, on a
// transparent ground, so units and the hero read as characters: a person (a head, a body,
// arms and legs) for the player's side, a horned beast (a round body, horns and stubby legs)
// for the enemies, so the two sides never look alike; an arrow head pointing left for the
// marks that only hint at a swipe, so they do not read as buttons; and an arrow pointing down
// for the hint that shows a lever is pulled down. Scales with the box; boxes
// under 8 pixels or far from square (bars, shadows) stay as they are.

#include "tests/support/sprites/LabelFont.h"
#include "tests/support/sprites/SpriteSheet.h"

#include <cstdint>

class FigureShape {
  public:
    enum Kind { kPerson, kBeast, kArrowHead, kDownArrow };

    // False when the box stays as it was.
    static bool Paint(testsupport::SpriteSheet& sheet, const testsupport::LabelBox& box, uint32_t colour, Kind kind);

  private:
    // Whether the point (in 0-1 units of the box) lies on the figure.
    static bool Inside(double u, double v, Kind kind);
};
