#pragma once
// PNG pictures for tests, encoded from pixel arrays: grey, RGB or RGBA, plus damaged
// copies (cut short, with bytes flipped inside the image data, or with a header claiming
// another size).

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class PngFixture {
  public:
    enum Channels { kGrey = 1, kRgb = 3, kRgba = 4 };

    // `pixels` holds width * height * channels bytes, rows from the top.
    static std::string Encode(int width, int height, Channels channels, const std::vector<uint8_t>& pixels);
    // A width x height RGBA picture of one colour with a mark of another at (markX, markY).
    static std::vector<uint8_t> MarkedRgba(int width, int height, const uint8_t background[4], int markX, int markY,
                                           const uint8_t mark[4]);
    // Converts RGBA rows to the given channel count (grey takes the red channel).
    static std::vector<uint8_t> FromRgba(const std::vector<uint8_t>& rgba, Channels channels);
    static std::string Truncated(const std::string& png, size_t keep);
    // Flips bytes in the middle of the first image-data chunk.
    static std::string Corrupted(const std::string& png);
    // The header claims width x height (with a valid checksum); the image data is unchanged.
    static std::string Claiming(const std::string& png, uint32_t width, uint32_t height);
};

} // namespace testsupport
