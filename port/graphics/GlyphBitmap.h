#pragma once
// Copies an 8-bit glyph coverage bitmap out of a rasteriser's buffer into tight rows
// (width bytes each, top row first). The source pitch may exceed the width, and a
// negative pitch means the buffer starts with the bottom row.

#include <cstdint>
#include <vector>

namespace port {

class GlyphBitmap {
  public:
    static std::vector<uint8_t> CopyRows(const unsigned char* buffer, int width, int rows, int pitch);
};

} // namespace port
