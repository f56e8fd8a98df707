#pragma once
// Encodes a fixture set in the text sprite layout ("QUILLMERE" XML). Symbols, frames and
// animations are named "S<n>", "F<n>" and "A<n>" after their index; a frame without
// layers is written without "FRAMELAYER" children.

#include "tests/support/sprites/SpriteFixtureSet.h"

#include <string>

namespace testsupport {

class QlmFixtureWriter {
  public:
    static std::string Encode(const SpriteFixtureSet& set);
    static std::string SymbolName(int index);
    static std::string FrameName(int index);
};

} // namespace testsupport
