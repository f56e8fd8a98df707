#include "port/graphics/PngReader.h"

#include "tests/support/app/RegressionInputs.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/render/PngFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::PngFixture;

const uint8_t kOpaque[4] = {10, 20, 30, 255};
const uint8_t kMark[4] = {200, 100, 50, 128};

TEST(PngReader, DecodesTopRowFirstWithAnAlphaFlag)
{
    struct Case {
        PngFixture::Channels channels;
        bool hasAlpha;
    };
    for (const Case& c : {Case{PngFixture::kRgba, true}, {PngFixture::kRgb, false}, {PngFixture::kGrey, false}}) {
        const std::vector<uint8_t> rgba = PngFixture::MarkedRgba(3, 2, kOpaque, 2, 0, kMark);
        const std::string png = PngFixture::Encode(3, 2, c.channels, PngFixture::FromRgba(rgba, c.channels));
        port::DecodedImage image;
        ASSERT_TRUE(port::PngReader::Decode(png.data(), png.size(), &image)) << c.channels;
        EXPECT_EQ(3, image.width);
        EXPECT_EQ(2, image.height);
        EXPECT_EQ(c.hasAlpha, image.hasAlpha) << c.channels;
        ASSERT_EQ(24u, image.rgba.size());
        EXPECT_EQ(200, image.rgba[2 * 4]) << "the mark is in the top row, third column";
        EXPECT_EQ(c.hasAlpha ? 128 : 255, image.rgba[2 * 4 + 3]);
        EXPECT_EQ(10, image.rgba[5 * 4]);
    }
}

TEST(PngReader, DamagedOrForeignBytesAreUndecodable)
{
    const std::string png =
        PngFixture::Encode(8, 8, PngFixture::kRgba, PngFixture::MarkedRgba(8, 8, kOpaque, 0, 0, kMark));
    for (const std::string& bytes : {PngFixture::Truncated(png, png.size() - 20), PngFixture::Truncated(png, 8),
                                     PngFixture::Corrupted(png), std::string("\xff\xd8\xff\xe0 jpeg")}) {
        port::DecodedImage image;
        EXPECT_FALSE(port::PngReader::Decode(bytes.data(), bytes.size(), &image));
        EXPECT_TRUE(image.rgba.empty());
    }
    port::DecodedImage image;
    EXPECT_FALSE(port::PngReader::Decode(nullptr, 0, &image));
}

TEST(PngReader, SidesAboveTheLimitAreRefused)
{
    const int width = port::PngReader::kMaxSide + 1;
    const std::string png =
        PngFixture::Encode(width, 1, PngFixture::kGrey, std::vector<uint8_t>(static_cast<size_t>(width), 7));
    ASSERT_FALSE(png.empty());
    port::DecodedImage image;
    EXPECT_FALSE(port::PngReader::Decode(png.data(), png.size(), &image));
}

// The pixel budget is checked from the header: a picture past it is refused with one line
// before its pixels are allocated (its data is never read), one at it decodes.
TEST(PngReader, PicturesPastThePixelBudgetAreRefusedWithOneLine)
{
    const uint32_t side = 4096;
    static_assert(int64_t{side} * side == port::PngReader::kMaxPixels, "the cases stand at the budget");
    const std::string atBudget =
        PngFixture::Encode(side, side, PngFixture::kGrey, std::vector<uint8_t>(size_t{side} * side, 7));
    struct Case {
        const char* name;
        std::string png;
        bool decodes;
    };
    const Case cases[] = {
        {"at the budget", atBudget, true},
        {"a row past it", PngFixture::Claiming(atBudget, side, side + 1), false},
        {"a header claiming 16384 x 16384", testsupport::RegressionInputs::Bytes("png-claims-16384-square.png"), false},
        {"a whole 16384 x 16384 picture", testsupport::RegressionInputs::Bytes("png-16384-square-complete.png.gz"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        port::DecodedImage image;
        EXPECT_EQ(c.decodes, port::PngReader::Decode(c.png.data(), c.png.size(), &image));
        EXPECT_EQ(c.decodes ? size_t{side} * side * 4 : 0u, image.rgba.size());
        EXPECT_EQ(c.decodes ? 0u : 1u, log.Count("PngReader : a picture of")) << log.Count();
    }
}

} // namespace
