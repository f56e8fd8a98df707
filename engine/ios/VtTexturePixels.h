#pragma once
// Pixel work behind texture uploads: power-of-two sizes with halving above 2048,
// premultiplying, 2x2 halving and packing 8888 pixels into 565 or 4444.

#include <cstdint>
#include <vector>

class VtTexturePixels {
  public:
    static constexpr int kMaxSide = 2048;

    // 1 and powers of two stay; anything else becomes the next power of two above it.
    static int PowerOfTwo(int size);
    // Texture size of a picture and how often it must be halved to fit kMaxSide.
    static void FitSize(int width, int height, int* textureWidth, int* textureHeight, int* halvings);

    static void Premultiply(std::vector<uint8_t>* rgba);
    // Averages 2x2 blocks; odd edges average what is there.
    static void Halve(std::vector<uint8_t>* rgba, int* width, int* height);
    // Packs RGBA 8888 into 16-bit pixels, red in the top bits, native byte order.
    static std::vector<uint8_t> ToRGB565(const std::vector<uint8_t>& rgba);
    static std::vector<uint8_t> ToRGBA4444(const std::vector<uint8_t>& rgba);
};
