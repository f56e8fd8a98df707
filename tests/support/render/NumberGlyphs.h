#pragma once
// Which glyphs of a number font of the fixture number set (UiSpriteFixtures, every glyph a
// colour of its own) were drawn inside a rectangle of the offscreen surface.

#include <vector>

namespace testsupport {

class GlTestContext;

// Glyph indexes in order (0-9 the digits, 11 the percent mark, 13 the plus).
std::vector<int> FindNumberGlyphs(const GlTestContext& gl, int font, int x, int y, int width, int height);

} // namespace testsupport
