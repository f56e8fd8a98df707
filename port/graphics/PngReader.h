#pragma once
// Decodes PNG bytes to 8-bit RGBA (straight alpha, top row first) with libpng's progressive
// reader, which stops once the last row has arrived: image data going on past the rows is
// not read (nor damage there), so what a picture costs follows from its size, not from the
// length of its data. A picture with an alpha channel or a transparency chunk reports
// hasAlpha. Damaged rows, other formats, pictures with a side above kMaxSide and pictures
// of more than kMaxPixels pixels are undecodable; a picture past the size limits is refused
// from its header, before anything is allocated for its pixels, with one log line.
// Contract: any thread; never throws, never aborts; a failure returns false.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace port {

struct DecodedImage {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> rgba;
};

class PngReader {
  public:
    static constexpr int kMaxSide = 16384;
    // Four times the largest sheet a texture holds whole (a 2048-pixel square): 64 MiB decoded.
    static constexpr int64_t kMaxPixels = int64_t{4096} * 4096;

    static bool Decode(const void* bytes, size_t length, DecodedImage* image);
};

} // namespace port
