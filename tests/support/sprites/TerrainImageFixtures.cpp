/*
 * Paints the ground and water pictures into RGBA buffers of four bytes a pixel, encodes them as
 * PNG and writes the bytes to files. The colours come from the same public functions a test can
 * call, so expected and painted pixels can't drift apart. Write puts out the water frames through
 * WriteWater and then the ground pictures, and carries on after a failure.
 */
#include "tests/support/sprites/TerrainImageFixtures.h"

#include "tests/support/render/PngFixture.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace testsupport {

namespace {

bool WriteFile(const std::string& path, const std::string& bytes)
{
    // Empty bytes count as a failure, and returning before the open leaves a file already at that
    // path untouched.
    if (bytes.empty())
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open, such as a missing folder, also ends here as false, because the stream keeps
    // its error state.
    return static_cast<bool>(file);
}

// `pixel` counts whole pixels in row order, not bytes, and must be below rgba->size() / 4.
void Put(std::vector<uint8_t>* rgba, size_t pixel, BoxColor color, uint8_t alpha)
{
    uint8_t* p = &(*rgba)[pixel * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = alpha;
}

} // namespace

BoxColor TerrainImageFixtures::GroundColor(int number, int column)
{
    // Red gives the picture, 150 to 210 for numbers 0 to 3, and green gives the column.
    return BoxColor{static_cast<uint8_t>(150 + 20 * number), static_cast<uint8_t>(column ? 140 : 90), 30};
}

BoxColor TerrainImageFixtures::WaterColor(int frame)
{
    return BoxColor{20, static_cast<uint8_t>(60 + 8 * frame), 220};
}

std::string TerrainImageFixtures::GroundPng(int number)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(kGroundWidth) * kGroundHeight * 4);
    // Dividing x by the column width of 64 gives column 0 for x 0-63 and column 1 for x 64-127.
    for (int y = 0; y < kGroundHeight; ++y)
        for (int x = 0; x < kGroundWidth; ++x)
            Put(&rgba, static_cast<size_t>(y) * kGroundWidth + x, GroundColor(number, x / kGroundColumnWidth), 255);
    return PngFixture::Encode(kGroundWidth, kGroundHeight, PngFixture::kRgba, rgba);
}

std::string TerrainImageFixtures::WaterPng(int frame)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(kWaterSide) * kWaterSide * 4);
    for (size_t pixel = 0; pixel < rgba.size() / 4; ++pixel)
        Put(&rgba, pixel, WaterColor(frame), kWaterAlpha);
    return PngFixture::Encode(kWaterSide, kWaterSide, PngFixture::kRgba, rgba);
}

std::string TerrainImageFixtures::GroundName(int number)
{
    return "ground" + std::to_string(number) + ".png";
}

std::string TerrainImageFixtures::WaterName(int frame)
{
    char name[32];
    // Two digits with a leading zero: frame 3 is "water_03.png" and frame 10 "water_10.png".
    std::snprintf(name, sizeof name, "water_%02d.png", frame);
    return name;
}

bool TerrainImageFixtures::Write(const std::string& folder)
{
    bool written = WriteWater(folder);
    for (int number = 0; number < kGroundPictures; ++number)
        written = WriteFile(folder + "/" + GroundName(number), GroundPng(number)) && written;
    return written;
}

bool TerrainImageFixtures::WriteWater(const std::string& folder)
{
    bool written = true;
    // Water frames count from 1 to kWaterFrames inclusive, unlike the ground pictures, which count
    // from 0.
    for (int frame = 1; frame <= kWaterFrames; ++frame)
        written = WriteFile(folder + "/" + WaterName(frame), WaterPng(frame)) && written;
    return written;
}

} // namespace testsupport
