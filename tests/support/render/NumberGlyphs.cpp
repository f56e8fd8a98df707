/*
 * Tests the rectangle for each glyph's colour in turn, so a glyph drawn several times is listed
 * once and the result follows glyph numbers, not positions on the surface.
 */
#include "tests/support/render/NumberGlyphs.h"

#include "tests/support/render/ColourArea.h"
#include "tests/support/sprites/UiSpriteFixtures.h"

namespace testsupport {

std::vector<int> FindNumberGlyphs(const GlTestContext& gl, int font, int x, int y, int width, int height)
{
    std::vector<int> glyphs;
    for (int glyph = 0; glyph < UiSpriteFixtures::kGlyphsPerFont; ++glyph) {
        if (FindColour(gl, x, y, width, height, UiSpriteFixtures::GlyphColor(font, glyph)).count > 0)
            glyphs.push_back(glyph);
    }
    return glyphs;
}

} // namespace testsupport
