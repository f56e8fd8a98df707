#pragma once
// Pixel checks for drawn text, read back from the offscreen GL context over a black
// background: where the ink is, how many lines it forms, its dominant colour and how far
// it leans. Samples are kept as PNGs in $GLIMMERFOLK_TEST_OUTPUT when the test fails, or
// always when GLIMMERFOLK_TEXT_SAMPLES is set, for a reviewer.

#include "tests/support/render/GlTestContext.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct InkPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Rgba At(int x, int y) const;
    // A pixel is inked when a channel passes the threshold.
    bool IsInked(int x, int y, int threshold = 40) const;
};

struct InkBounds {
    bool empty = true;
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive
    int Width() const { return empty ? 0 : right - left + 1; }
    int Height() const { return empty ? 0 : bottom - top + 1; }
};

// Pixels of a rectangle of the surface, top row first.
InkPicture ReadRegion(const GlTestContext& gl, int x, int y, int width, int height);
InkBounds FindInk(const InkPicture& picture, int threshold = 40);
// Ink bounds of the columns [left, right) only.
InkBounds FindInkInColumns(const InkPicture& picture, int left, int right, int threshold = 40);
// Runs of inked rows separated by blank rows: the number of text lines.
int InkRowCount(const InkPicture& picture, int threshold = 40);
// Mean colour of the strongly inked pixels.
Rgba DominantInk(const InkPicture& picture, int left = 0, int right = -1);
// Mean ink x of the top quarter of the inked rows minus that of the bottom quarter, within
// columns [left, right): positive when the ink leans right (italics).
double Slant(const InkPicture& picture, int left, int right);
// True when every inked pixel of `inner` is inked in `outer`.
bool InkIsSubset(const InkPicture& inner, const InkPicture& outer, int threshold = 40);

// Collects pictures and writes them as "<suite>.<test>-<name>.png" when the test ends.
class TextSamples {
  public:
    TextSamples() = default;
    ~TextSamples();
    TextSamples(const TextSamples&) = delete;
    TextSamples& operator=(const TextSamples&) = delete;

    void Keep(const std::string& name, const InkPicture& picture);

  private:
    std::vector<std::pair<std::string, InkPicture>> m_samples;
};

} // namespace testsupport
