/*
 * Checks the opacity query on a small picture with padding around it: a rectangle counts as opaque
 * only if no texel in it falls short of full alpha.
 */
#include "engine/graphics/VtTextureOpacity.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A 6 x 3 picture in an 8 x 4 texture; "#" opaque, "." not (alpha 254 counts as not).
VtTextureOpacity Picture()
{
    const char* rows[] = {"##.###", "######", "###..#"};
    std::vector<uint8_t> rgba(6 * 3 * 4, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            rgba[(y * 6 + x) * 4 + 3] = rows[y][x] == '#' ? 255 : 254;
    // Starts at the first alpha byte, with 4 bytes between texels and 24 between rows.
    return VtTextureOpacity::FromAlpha(rgba.data() + 3, 4, 6 * 4, 6, 3, 8, 4);
}

TEST(TextureOpacity, ARectangleIsOpaqueWhenEveryTexelOfItIs)
{
    const VtTextureOpacity opacity = Picture();
    // x1 and y1 are exclusive: 1,0 to 4,1 reads columns 1 to 3 of the top row and meets the hole
    // at column 2. A rectangle of no width is opaque.
    const struct {
        const char* what;
        int x0, y0, x1, y1;
        bool opaque;
    } cases[] = {
        {"one run", 3, 0, 6, 1, true},
        {"across a texel of alpha 254", 1, 0, 4, 1, false},
        {"two rows", 0, 0, 2, 2, true},
        {"down into a hole", 3, 1, 4, 3, false},
        {"the picture's last column", 5, 0, 6, 3, true},
        {"the texture's padding", 5, 0, 7, 1, false},
        {"the padding row", 0, 3, 1, 4, false},
        {"left of the texture: its edge column", -2, 0, 1, 3, true},
        {"above the texture: its top row", 3, -3, 5, 1, true},
        {"empty", 2, 2, 2, 3, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.opaque, opacity.IsOpaque(c.x0, c.y0, c.x1, c.y1)) << c.what;
    const VtTextureOpacity whole = VtTextureOpacity::Opaque(8, 4);
    EXPECT_TRUE(whole.IsOpaque(-5, -5, 20, 20)) << "a texture without alpha";
}

} // namespace
