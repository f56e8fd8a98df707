#pragma once
// The amounts the currency bar draws, read back from pixels: the surface is cleared to
// black, the bar drawn, and the glyphs of number fonts 10 and 13 across the middle row of a
// counter's frame (0 soul, 1 leaf, 2 blue) read as text, '*' marking font 13. Needs the
// currency-bar and number fixtures (UiSpriteFixtures) in the bundle.

#include <string>

namespace testsupport {

class GlTestContext;

class MoneyBarText {
  public:
    static std::string Read(const GlTestContext& gl, int counter);
};

} // namespace testsupport
