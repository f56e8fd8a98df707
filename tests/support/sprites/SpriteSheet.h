#pragma once
// A sheet picture for sprite fixtures: RGBA pixels, top row first, written as PNG. The
// gradient sheet gives every pixel its own colour, so a mirrored or turned draw shows.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct SpriteSheet {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // Opaque; red grows with x, green with y, blue is fixed.
    static SpriteSheet Gradient(int width, int height);
    const uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    // Creates the parent folders; false when the file cannot be written.
    bool Write(const std::string& path) const;
};

} // namespace testsupport
