/*
 * Makes a gradient test picture in memory and saves pictures as PNG files. Pixels are stored row
 * by row, four bytes each, so `rgba` must hold width * height * 4 bytes.
 */
#include "tests/support/sprites/SpriteSheet.h"

#include "port/graphics/PngWriter.h"

#include <filesystem>
#include <system_error>

namespace testsupport {

SpriteSheet SpriteSheet::Gradient(int width, int height)
{
    SpriteSheet sheet;
    sheet.width = width;
    sheet.height = height;
    sheet.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &sheet.rgba[(static_cast<size_t>(y) * width + x) * 4];
            // Dividing by width - 1 makes red run from 40 to exactly 240 at the last column. A
            // width of 1 divides by 1 instead of zero.
            p[0] = static_cast<uint8_t>(40 + (x * 200) / (width > 1 ? width - 1 : 1));
            p[1] = static_cast<uint8_t>(40 + (y * 200) / (height > 1 ? height - 1 : 1));
            p[2] = 90;
            p[3] = 255;
        }
    }
    return sheet;
}

bool SpriteSheet::Write(const std::string& path) const
{
    std::error_code error;
    // A failure here is not reported by itself; it shows when the file cannot be written.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return port::PngWriter::Write(path, width, height, rgba, port::PngWriter::Effort::Fast);
}

} // namespace testsupport
