/*
 * Draws fixture frames in software into an opaque RGBA buffer, giving tests a picture to compare
 * with. DrawFrame passes the layers on in list order, DrawLayer maps each texel to a pixel, and
 * Blend clips and mixes it. Successive DrawFrame calls add to the same buffer, so their order
 * matters.
 */
#include "tests/support/sprites/ReferenceCompositor.h"

#include "tests/support/sprites/SpriteSheet.h"

#include <algorithm>

#include <cmath>

namespace testsupport {

ReferenceCompositor::ReferenceCompositor(int width, int height, uint8_t red, uint8_t green, uint8_t blue)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height * 4)
{
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        m_pixels[i] = red;
        m_pixels[i + 1] = green;
        m_pixels[i + 2] = blue;
        m_pixels[i + 3] = 255;
    }
}

void ReferenceCompositor::DrawFrame(const SpriteFixtureSet& set, const SpriteSheet& sheet, int frameIndex, int originX,
                                    int originY)
{
    for (const SpriteFixtureSet::Layer& layer : set.frames[frameIndex].layers) {
        // A negative symbol means nothing to draw; other indices must exist in the set.
        if (layer.symbol >= 0)
            DrawLayer(set, sheet, layer, originX, originY);
    }
}

void ReferenceCompositor::Blend(int x, int y, const uint8_t* texel, double alpha, bool additive)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    uint8_t* d = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    for (int c = 0; c < 3; ++c) {
        // Only the additive sum can pass 255, for example 200 + 100, and is capped below. The
        // buffer's alpha byte stays 255.
        const double value = additive ? d[c] + texel[c] * alpha : texel[c] * alpha + d[c] * (1.0 - alpha);
        d[c] = static_cast<uint8_t>(std::lround(std::min(255.0, value)));
    }
}

void ReferenceCompositor::DrawLayer(const SpriteFixtureSet& set, const SpriteSheet& sheet,
                                    const SpriteFixtureSet::Layer& layer, int originX, int originY)
{
    const SpriteFixtureSet::Symbol& symbol = set.symbols[layer.symbol];
    // Quarter turns clockwise on a y-down screen.
    const int quarter = ((layer.rotation / 90) % 4 + 4) % 4;
    for (int v = 0; v < symbol.height; ++v) {
        for (int u = 0; u < symbol.width; ++u) {
            // Texel centre relative to the hot spot, doubled to stay in integers (always odd).
            int px = 2 * u + 1 - 2 * symbol.hotX;
            int py = 2 * v + 1 - 2 * symbol.hotY;
            // Flips come before the turn; swapping them would change the result for odd quarter
            // turns.
            if (layer.flipLeftRight)
                px = -px;
            if (layer.flipTopBottom)
                py = -py;
            for (int q = 0; q < quarter; ++q) {
                const int turned = -py;
                py = px;
                px = turned;
            }
            // As px is odd, px - 1 halves exactly, also below zero. With hot spot 8 and width 16,
            // u = 0 gives -15 and lands at -8; flipped, 15 lands at 7, so the box covers the same
            // pixels.
            const int x = originX + layer.x + (px - 1) / 2;
            const int y = originY + layer.y + (py - 1) / 2;
            Blend(x, y, sheet.Pixel(symbol.x + u, symbol.y + v), layer.alphaPercent / 100.0, symbol.useAlpha == 0);
        }
    }
}

} // namespace testsupport
