#pragma once
// PNG pictures for tests, encoded from pixel arrays: grey, RGB or RGBA, plus damaged
// copies (cut short, with bytes flipped inside the image data, or with a header claiming
// another size), and pictures put together chunk by chunk for what the encoder does not
// write (interlaced or 16-bit rows, image data going on past the rows, chunks after it).

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class PngFixture {
  public:
    enum Channels { kGrey = 1, kRgb = 3, kRgba = 4 };

    struct Parts {
        int width = 1;
        int height = 1;
        Channels channels = kRgba;
        // width * height * channels 8-bit samples, rows from the top.
        std::vector<uint8_t> pixels;
        // Each sample v stored as the 16-bit v * 257.
        bool sixteenBit = false;
        // The rows in Adam7's seven passes.
        bool interlaced = false;
        // Zero bytes the image data holds after its last row, which no row needs.
        size_t zerosPastRows = 0;
        // The image data in deflate's stored blocks rather than compressed.
        bool stored = false;
        // The image data is split into chunks of at most this many bytes.
        size_t chunkSize = size_t{1} << 20;
        // Whole chunks (see Chunk) between the image data and the end chunk.
        std::string beforeEnd;
    };

    // `pixels` holds width * height * channels bytes, rows from the top.
    static std::string Encode(int width, int height, Channels channels, const std::vector<uint8_t>& pixels);
    // A width x height RGBA picture of one colour with a mark of another at (markX, markY).
    static std::vector<uint8_t> MarkedRgba(int width, int height, const uint8_t background[4], int markX, int markY,
                                           const uint8_t mark[4]);
    // Converts RGBA rows to the given channel count (grey takes the red channel).
    static std::vector<uint8_t> FromRgba(const std::vector<uint8_t>& rgba, Channels channels);
    static std::string Assemble(const Parts& parts);
    // A chunk: its length, type, data and checksum.
    static std::string Chunk(const std::string& type, const std::string& data);
    static std::string Truncated(const std::string& png, size_t keep);
    // Flips bytes in the middle of the first image-data chunk.
    static std::string Corrupted(const std::string& png);
    // The header claims width x height (with a valid checksum); the image data is unchanged.
    static std::string Claiming(const std::string& png, uint32_t width, uint32_t height);
};

} // namespace testsupport
