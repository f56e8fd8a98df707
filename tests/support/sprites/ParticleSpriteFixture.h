#pragma once
// The particle sprite set "Particle.vt" (sprite 198): symbols 0 and 1, solid boxes of
// their own colour on the sheet "particle.png", so draws can be found in read-back
// pixels. Its symbols are the records emitters are created with. Shared by tests, tools
// and benchmarks.

#include "tests/support/sprites/SpriteFixtureSet.h"
#include "tests/support/sprites/SpriteSheet.h"

#include <cstdint>
#include <string>

namespace testsupport {

class ParticleSpriteFixture {
  public:
    static constexpr int kSymbolSide = 8;
    // Symbol 0 is red, symbol 1 green (opaque).
    static constexpr uint8_t kSymbolColors[2][3] = {{255, 0, 0}, {0, 255, 0}};

    static SpriteFixtureSet Set();
    static SpriteSheet Sheet();
    // Writes "Particle.vt" and its sheet into `folder` (a bundle root or the save folder's "vt/").
    static bool Write(const std::string& folder);
};

} // namespace testsupport
