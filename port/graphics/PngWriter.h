#pragma once
// Writes 8-bit RGBA pixels (rows top first, no padding) as a PNG file with libpng.
// A failure (bad size, short pixel buffer, unwritable file) logs "PngWriter : ..."
// and returns false; a partly written file is removed.

#include <cstdint>
#include <string>
#include <vector>

namespace port {

class PngWriter {
public:
    static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
};

} // namespace port
