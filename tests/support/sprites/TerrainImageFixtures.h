#pragma once
// The terrain's pictures, encoded through PngFixture: "ground0.png" to "ground3.png" and
// the water frames "water_01.png" to "water_10.png". A ground picture is kGroundWidth wide,
// one solid colour per 64-pixel column, so drawn columns can be told apart; a water frame
// is a half-transparent square of its own colour. Shared by tests and the sample-bundle tool.

#include "tests/support/sprites/BoxSheet.h"

#include <string>

namespace testsupport {

class TerrainImageFixtures {
  public:
    static constexpr int kGroundPictures = 4;
    static constexpr int kGroundColumnWidth = 64;
    static constexpr int kGroundWidth = 2 * kGroundColumnWidth;
    static constexpr int kGroundHeight = 96;
    static constexpr int kWaterFrames = 10;
    static constexpr int kWaterSide = 64;
    static constexpr int kWaterAlpha = 160;

    // Column 0 or 1 of ground picture `number`.
    static BoxColor GroundColor(int number, int column);
    // Frame 1-10.
    static BoxColor WaterColor(int frame);
    static std::string GroundPng(int number);
    static std::string WaterPng(int frame);
    // "ground%d.png" and "water_%02d.png".
    static std::string GroundName(int number);
    static std::string WaterName(int frame);
    // Writes every picture into `folder` (a bundle root, or an "attach" folder).
    static bool Write(const std::string& folder);
    static bool WriteWater(const std::string& folder);
};

} // namespace testsupport
