#pragma once
// The expected picture of a drawn frame, built from the fixture sheet's pixels and the
// fixture set alone: each layer's texels are placed through its hot spot, flips, turn by a
// multiple of 90 degrees and position; normal layers blend with their alpha, additive
// layers add. Layers with other turns or scales are not supported.

#include "tests/support/sprites/SpriteFixtureSet.h"

#include <cstdint>
#include <vector>

namespace testsupport {

struct SpriteSheet;

class ReferenceCompositor {
  public:
    ReferenceCompositor(int width, int height, uint8_t red, uint8_t green, uint8_t blue);

    // The frame with its origin at (originX, originY).
    void DrawFrame(const SpriteFixtureSet& set, const SpriteSheet& sheet, int frameIndex, int originX, int originY);
    const std::vector<uint8_t>& Pixels() const { return m_pixels; }

  private:
    void DrawLayer(const SpriteFixtureSet& set, const SpriteSheet& sheet, const SpriteFixtureSet::Layer& layer,
                   int originX, int originY);
    void Blend(int x, int y, const uint8_t* texel, double alpha, bool additive);

    int m_width;
    int m_height;
    std::vector<uint8_t> m_pixels;
};

} // namespace testsupport
