#pragma once
// Encodes a fixture set in the binary sprite layout (little-endian, packed), with knobs
// that break it the ways a damaged file can be broken.

#include "tests/support/sprites/SpriteFixtureSet.h"

#include <cstdint>
#include <map>
#include <string>

namespace testsupport {

class VtFixtureWriter {
  public:
    enum Section { kImages, kSymbols, kCostumeParts, kFrames, kAnimations };

    struct Knobs {
        // A count written in place of the list's size (e.g. negative).
        std::map<Section, int32_t> countOverrides;
        // Leave out the magic.
        bool badMagic = false;
    };

    static std::string Encode(const SpriteFixtureSet& set);
    static std::string Encode(const SpriteFixtureSet& set, const Knobs& knobs);
    // Encodes the set into the file; false when it cannot be written.
    static bool Write(const std::string& path, const SpriteFixtureSet& set);
};

} // namespace testsupport
