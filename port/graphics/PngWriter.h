#pragma once
// Encodes 8-bit pixels (grey, RGB or RGBA; rows top first, no padding) as PNG with
// libpng's simplified API. Write() stores RGBA as a file; a failure (bad size, short
// pixel buffer, unwritable file) logs "PngWriter : ..." and returns false, and a
// partly written file is removed. `Effort::Fast` trades size for speed: for files
// written and read back at once (screenshots, test sheets), not for shipped art.

#include <cstdint>
#include <string>
#include <vector>

namespace port {

class PngWriter {
  public:
    enum class Effort { Small, Fast };

    // `channels` is 1, 3 or 4; false when the size or the buffer does not fit.
    static bool Encode(int width, int height, int channels, const std::vector<uint8_t>& pixels,
                       std::vector<uint8_t>* png, Effort effort = Effort::Small);
    static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                      Effort effort = Effort::Small);
};

} // namespace port
