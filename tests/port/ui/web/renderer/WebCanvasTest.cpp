// The page picture's repeated images: a tile repeats from where it is placed in every
// direction across the area, cut to the clip, each pixel taken from the tile's image.

#include "port/ui/web/renderer/WebCanvas.h"

#include "port/ui/views/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using port::ui::WebCanvas;

// A picture one pixel high whose pixels are named by letters: R red, G green, B blue.
std::shared_ptr<const port::ui::Image> Row(const std::string& letters)
{
    std::vector<uint8_t> rgba;
    for (char letter : letters) {
        rgba.push_back(letter == 'R' ? 255 : 0);
        rgba.push_back(letter == 'G' ? 255 : 0);
        rgba.push_back(letter == 'B' ? 255 : 0);
        rgba.push_back(255);
    }
    return port::ui::Image::FromPixels(static_cast<int>(letters.size()), 1, std::move(rgba));
}

// The canvas's first row as letters ('.' where nothing is drawn).
std::string FirstRow(WebCanvas& canvas)
{
    const int width = canvas.Width();
    const std::vector<uint8_t> pixels = canvas.TakePixels();
    std::string letters;
    for (int x = 0; x < width; ++x) {
        const uint8_t* p = &pixels[static_cast<size_t>(x) * 4];
        letters += p[3] == 0 ? '.' : p[0] == 255 ? 'R' : p[1] == 255 ? 'G' : 'B';
    }
    return letters;
}

TEST(WebCanvas, ATileRepeatsAcrossTheAreaFromWhereItIsPlaced)
{
    struct Case {
        const char* name;
        std::string image;
        WebCanvas::Box tile;
        WebCanvas::Box area;
        WebCanvas::Box clip;
        std::string expected;
    };
    const WebCanvas::Box everything{0, 0, 8, 1};
    const Case cases[] = {
        {"from the area's edge", "RB", {0, 0, 2, 1}, everything, everything, "RBRBRBRB"},
        {"placed inside the area", "RB", {3, 0, 2, 1}, everything, everything, "BRBRBRBR"},
        {"placed far before it", "RGB", {-3001, 0, 3, 1}, everything, everything, "GBRGBRGB"},
        {"placed far past it", "RGB", {3000, 0, 3, 1}, everything, everything, "RGBRGBRG"},
        {"stretched twice", "RB", {1, 0, 4, 1}, everything, everything, "BRRBBRRB"},
        {"in part of the area", "RB", {0, 0, 2, 1}, {2, 0, 3, 1}, everything, "..RBR..."},
        {"cut to the clip", "RB", {0, 0, 2, 1}, everything, {5, 0, 2, 1}, ".....BR."},
        {"an area past the canvas", "G", {0, 0, 1, 1}, {-100000, 0, 200000, 1}, everything, "GGGGGGGG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebCanvas canvas(8, 1);
        canvas.PushClip(c.clip);
        canvas.DrawTiled(*Row(c.image), c.tile, c.area);
        EXPECT_EQ(c.expected, FirstRow(canvas));
    }
}

TEST(WebCanvas, TilesRepeatDownwardsAsWell)
{
    std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 255}; // red over blue
    const auto image = port::ui::Image::FromPixels(1, 2, std::move(rgba));
    WebCanvas canvas(1, 5);
    canvas.DrawTiled(*image, {0, 1, 1, 2}, {0, 0, 1, 5});
    const std::vector<uint8_t> pixels = canvas.TakePixels();
    std::string column;
    for (int y = 0; y < 5; ++y)
        column += pixels[static_cast<size_t>(y) * 4] == 255 ? 'R' : 'B';
    EXPECT_EQ("BRBRB", column);
}

// Text and boxes of a page scrolled past them start above or left of the picture: what
// shows is their lower or right part, each pixel from its own row and column of the map.
TEST(WebCanvas, WhatLiesAboveOrLeftOfThePictureShowsItsOwnRest)
{
    struct Case {
        const char* name;
        int x, y, width, height;
        std::vector<uint8_t> coverage;
        // Of a picture three pixels high, rows split by '|'.
        int pictureWidth;
        std::string expected;
    };
    const Case cases[] = {
        {"two rows above", 0, -2, 1, 4, {255, 0, 0, 255}, 1, ".|#|."},
        {"one column left", -1, 0, 3, 1, {255, 0, 255}, 3, ".#.|...|..."},
        {"above and left", -1, -1, 2, 2, {0, 255, 255, 0}, 3, "...|...|..."},
        {"above and left, corner shown", -1, -1, 2, 2, {255, 0, 0, 255}, 3, "#..|...|..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int side = c.pictureWidth;
        WebCanvas canvas(side, 3);
        canvas.FillCoverage(c.x, c.y, c.coverage.data(), c.width, c.height, {0, 255, 0, 255});
        const std::vector<uint8_t> pixels = canvas.TakePixels();
        std::string drawn;
        for (int y = 0; y < 3; ++y) {
            if (y > 0)
                drawn += '|';
            for (int x = 0; x < side; ++x)
                drawn += pixels[(static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)) * 4 + 3]
                             ? '#'
                             : '.';
        }
        EXPECT_EQ(c.expected, drawn);
    }
}

} // namespace
