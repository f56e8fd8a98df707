#pragma once
// Decodes PNG bytes to 8-bit RGBA (straight alpha, top row first) with libpng's simplified
// API. A picture with an alpha channel or a transparency chunk reports hasAlpha. Damaged
// bytes, other formats and pictures with a side above 16384 pixels are undecodable.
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

    static bool Decode(const void* bytes, size_t length, DecodedImage* image);
};

} // namespace port
