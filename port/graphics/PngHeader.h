#pragma once
// The size a PNG claims in its header (the IHDR chunk, which a PNG starts with), read
// without decoding anything: what a picture would take is known before it is decoded.
// Contract: stateless; any thread; never throws.

#include <cstddef>

namespace port {

class PngHeader {
  public:
    // False when the bytes do not start as a PNG does.
    static bool ReadSize(const void* bytes, size_t length, int* width, int* height);
};

} // namespace port
