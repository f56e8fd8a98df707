/*
 * Works out texture sizes and converts RGBA pixels of four bytes each, keeping no state. FitSize
 * tells how many times the picture needs Halve; Premultiply and Halve change the vector they are
 * given, while the two packers return a new one built by Pack16.
 */
#include "engine/ios/VtTexturePixels.h"

#include <algorithm>

#include <cstring>

namespace {

template <typename Pack> std::vector<uint8_t> Pack16(const std::vector<uint8_t>& rgba, Pack pack)
{
    const size_t count = rgba.size() / 4;
    std::vector<uint8_t> out(count * 2);
    for (size_t i = 0; i < count; ++i) {
        const uint16_t value = pack(&rgba[i * 4]);
        // Copying bytes avoids treating the byte buffer as 16-bit objects and keeps the native
        // byte order.
        std::memcpy(&out[i * 2], &value, sizeof value);
    }
    return out;
}

} // namespace

int VtTexturePixels::PowerOfTwo(int size)
{
    int power = 1;
    // The cap at 1 << 30 keeps the doubling from overflowing int; sizes of 1 or less give 1.
    while (power < size && power < (1 << 30))
        power *= 2;
    return power;
}

void VtTexturePixels::FitSize(int width, int height, int* textureWidth, int* textureHeight, int* halvings)
{
    *textureWidth = PowerOfTwo(width);
    *textureHeight = PowerOfTwo(height);
    *halvings = 0;
    // Both sides shrink together: 5000x300 starts as 8192x512 and ends as 2048x128 after two
    // halvings. A side already at 1 stays there.
    while (*textureWidth > kMaxSide || *textureHeight > kMaxSide) {
        *textureWidth = std::max(1, *textureWidth / 2);
        *textureHeight = std::max(1, *textureHeight / 2);
        ++*halvings;
    }
}

void VtTexturePixels::Premultiply(std::vector<uint8_t>* rgba)
{
    for (size_t i = 0; i + 3 < rgba->size(); i += 4) {
        const unsigned alpha = (*rgba)[i + 3];
        // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100. Alpha
        // 255 changes nothing.
        for (size_t c = 0; c < 3; ++c)
            (*rgba)[i + c] = static_cast<uint8_t>(((*rgba)[i + c] * alpha + 127) / 255);
    }
}

void VtTexturePixels::Halve(std::vector<uint8_t>* rgba, int* width, int* height)
{
    const int w = *width;
    const int h = *height;
    // Rounding up keeps the last column of an odd width: 5 becomes 3.
    const int halfW = std::max(1, (w + 1) / 2);
    const int halfH = std::max(1, (h + 1) / 2);
    std::vector<uint8_t> out(static_cast<size_t>(halfW) * halfH * 4);
    for (int y = 0; y < halfH; ++y) {
        for (int x = 0; x < halfW; ++x) {
            unsigned sum[4] = {};
            unsigned taken = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const int sx = x * 2 + dx;
                    const int sy = y * 2 + dy;
                    if (sx >= w || sy >= h)
                        continue;
                    const uint8_t* p = &(*rgba)[(static_cast<size_t>(sy) * w + sx) * 4];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];
                    ++taken;
                }
            }
            uint8_t* q = &out[(static_cast<size_t>(y) * halfW + x) * 4];
            // Half the divisor rounds to nearest: a sum of 43 over 4 pixels gives 45 / 4 = 11. The
            // count is 0 only for a picture without width or height.
            for (int c = 0; c < 4; ++c)
                q[c] = static_cast<uint8_t>(taken ? (sum[c] + taken / 2) / taken : 0);
        }
    }
    rgba->swap(out);
    *width = halfW;
    *height = halfH;
}

std::vector<uint8_t> VtTexturePixels::ToRGB565(const std::vector<uint8_t>& rgba)
{
    return Pack16(rgba, [](const uint8_t* p) {
        // Five, six and five bits, alpha dropped: (255, 128, 0) becomes 0xFC00.
        return static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
    });
}

std::vector<uint8_t> VtTexturePixels::ToRGBA4444(const std::vector<uint8_t>& rgba)
{
    return Pack16(rgba, [](const uint8_t* p) {
        // The top four bits of each channel: (255, 128, 0, 255) becomes 0xF80F.
        return static_cast<uint16_t>(((p[0] >> 4) << 12) | ((p[1] >> 4) << 8) | ((p[2] >> 4) << 4) | (p[3] >> 4));
    });
}
