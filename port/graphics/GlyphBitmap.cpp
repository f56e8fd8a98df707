/*
 * Normalises row order and padding, giving an empty vector for unusable input.
 */
#include "port/graphics/GlyphBitmap.h"

#include <cstdlib>
#include <cstring>

namespace port {

std::vector<uint8_t> GlyphBitmap::CopyRows(const unsigned char* buffer, int width, int rows, int pitch)
{
    // A pitch shorter than the width would make a row's copy run into the next row.
    if (!buffer || width <= 0 || rows <= 0 || std::abs(pitch) < width)
        return std::vector<uint8_t>();
    std::vector<uint8_t> copy(static_cast<size_t>(width) * rows);
    const size_t stride = static_cast<size_t>(std::abs(pitch));
    for (int row = 0; row < rows; ++row) {
        // The buffer is its lowest address: with 3 rows and a negative pitch, row 0 reads stored
        // row 2.
        const int sourceRow = pitch >= 0 ? row : rows - 1 - row;
        std::memcpy(&copy[static_cast<size_t>(row) * width], buffer + stride * sourceRow, static_cast<size_t>(width));
    }
    return copy;
}

} // namespace port
