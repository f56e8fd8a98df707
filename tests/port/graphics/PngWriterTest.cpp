/*
 * Writes small pictures and reads them back with libpng itself rather than with the project's
 * reader, so a mistake shared by writer and reader cannot hide. Refused writes have to leave a log
 * line naming the path, and no file.
 */
#include "port/graphics/PngWriter.h"

#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

namespace {

TEST(PngWriter, WritesRgbaRowsTopFirst)
{
    testsupport::TestRoots roots;
    const std::string path = roots.Base() + "/a.png";
    // 2 x 2: red, green / blue, half-transparent white.
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    ASSERT_TRUE(port::PngWriter::Write(path, 2, 2, rgba));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    // The format is set after the header is read and before PNG_IMAGE_SIZE, which works out the
    // buffer's size from it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> read(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr));
    EXPECT_EQ(rgba, read);
}

TEST(PngWriter, RefusesABadSizeOrAnUnwritablePathWithALogLine)
{
    testsupport::TestRoots roots;
    // 16 bytes suit 2 x 2 exactly, so in the last case only the missing folder can be the reason
    // for the refusal.
    const std::vector<uint8_t> four(4 * 4, 0);
    struct Case {
        std::string path;
        int width;
        int height;
    };
    const Case cases[] = {
        {roots.Base() + "/short.png", 2, 3}, // needs 24 bytes
        {roots.Base() + "/zero.png", 0, 1},
        {roots.Base() + "/no/such/folder.png", 2, 2},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        EXPECT_FALSE(port::PngWriter::Write(c.path, c.width, c.height, four)) << c.path;
        EXPECT_TRUE(log.Contains("PngWriter : [" + c.path + "]")) << c.path;
        EXPECT_FALSE(std::filesystem::exists(c.path));
    }
}

} // namespace
