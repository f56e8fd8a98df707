/*
 * Checks that PNG bytes in memory become RGBA rows, top row first, and that damaged, foreign or
 * oversized input is refused. PngFixture builds the pictures, plain or with a chosen defect, and
 * RegressionInputs supplies stored ones; the decoded result is compared with the samples that went
 * in. Limits are tested at and just past their edge, together with the lines written to the log.
 * The last tests cover interlacing and the point at which reading stops.
 */
#include "port/graphics/PngReader.h"

#include "tests/support/app/RegressionInputs.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/render/PngFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::PngFixture;

// The values differ from channel to channel and between the two pixels, so a swapped channel or a
// misplaced pixel shows. The mark's alpha of 128 tells a kept alpha from one filled in as 255.
const uint8_t kOpaque[4] = {10, 20, 30, 255};
const uint8_t kMark[4] = {200, 100, 50, 128};

// Samples that differ from their neighbours, so a pixel put in the wrong place shows.
std::vector<uint8_t> Pattern(int width, int height, PngFixture::Channels channels)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * channels);
    // Neighbouring samples differ by 37: 11, 48, 85 and so on. As 37 is odd, the byte values
    // repeat only after 256 samples.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 37 + 11);
    return pixels;
}

// 8-bit grey, RGB or RGBA pixels as the reader gives them back.
std::vector<uint8_t> AsRgba(const std::vector<uint8_t>& pixels, PngFixture::Channels channels)
{
    std::vector<uint8_t> rgba;
    // The value of channels is also the number of samples in a pixel, so it serves as the step.
    // Grey repeats its one sample for red, green and blue, and only RGBA brings its own alpha.
    for (size_t i = 0; i + channels <= pixels.size(); i += channels) {
        for (int c = 0; c < 3; ++c)
            rgba.push_back(pixels[i + (channels == PngFixture::kGrey ? 0 : c)]);
        rgba.push_back(channels == PngFixture::kRgba ? pixels[i + 3] : 255);
    }
    return rgba;
}

// EXPECT is used because ASSERT cannot leave a function that returns a value. After a failed
// decode the caller goes on with whatever the image holds.
port::DecodedImage Decoded(const std::string& png)
{
    port::DecodedImage image;
    EXPECT_TRUE(port::PngReader::Decode(png.data(), png.size(), &image));
    return image;
}

// The last image-data chunk with a byte of its data flipped: its checksum no longer holds.
std::string WithLastImageDataDamaged(std::string png)
{
    // rfind gives the start of the chunk's type, and 4 steps over its letters to the first data
    // byte. XOR with a value other than zero is sure to change that byte. The picture has to hold
    // an IDAT chunk.
    png[png.rfind("IDAT") + 4] ^= 0x5A;
    return png;
}

TEST(PngReader, DecodesTopRowFirstWithAnAlphaFlag)
{
    struct Case {
        PngFixture::Channels channels;
        bool hasAlpha;
    };
    for (const Case& c : {Case{PngFixture::kRgba, true}, {PngFixture::kRgb, false}, {PngFixture::kGrey, false}}) {
        // A 3 x 2 picture filled with kOpaque, with the mark at column 2 of row 0.
        const std::vector<uint8_t> rgba = PngFixture::MarkedRgba(3, 2, kOpaque, 2, 0, kMark);
        const std::string png = PngFixture::Encode(3, 2, c.channels, PngFixture::FromRgba(rgba, c.channels));
        port::DecodedImage image;
        ASSERT_TRUE(port::PngReader::Decode(png.data(), png.size(), &image)) << c.channels;
        EXPECT_EQ(3, image.width);
        EXPECT_EQ(2, image.height);
        EXPECT_EQ(c.hasAlpha, image.hasAlpha) << c.channels;
        // 3 * 2 pixels of 4 bytes make 24, whatever the number of channels in the file: the reader
        // hands back RGBA for grey and RGB too.
        ASSERT_EQ(24u, image.rgba.size());
        EXPECT_EQ(200, image.rgba[2 * 4]) << "the mark is in the top row, third column";
        EXPECT_EQ(c.hasAlpha ? 128 : 255, image.rgba[2 * 4 + 3]);
        // Pixel 5 is row 1, column 2 (1 * 3 + 2), right below the mark. With the rows in
        // bottom-first order, the 200 would turn up here.
        EXPECT_EQ(10, image.rgba[5 * 4]);
    }
}

TEST(PngReader, DamagedOrForeignBytesAreUndecodable)
{
    const std::string png =
        PngFixture::Encode(8, 8, PngFixture::kRgba, PngFixture::MarkedRgba(8, 8, kOpaque, 0, 0, kMark));
    // The closing IEND chunk takes 12 bytes, so cutting off 20 also reaches into the chunk before
    // it. Keeping 8 leaves the PNG signature alone. The last case begins like a JPEG.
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
    // A single row, one pixel too wide, so that the limit on a side is tested and not the pixel
    // budget.
    const int width = port::PngReader::kMaxSide + 1;
    const std::string png =
        PngFixture::Encode(width, 1, PngFixture::kGrey, std::vector<uint8_t>(static_cast<size_t>(width), 7));
    // An empty string would be refused as well, and the test would then pass without having tried
    // the limit.
    ASSERT_FALSE(png.empty());
    port::DecodedImage image;
    EXPECT_FALSE(port::PngReader::Decode(png.data(), png.size(), &image));
}

// The pixel budget is checked from the header: a picture past it is refused with one line
// before its pixels are allocated (its data is never read), one at it decodes.
TEST(PngReader, PicturesPastThePixelBudgetAreRefusedWithOneLine)
{
    const uint32_t side = 4096;
    // 4096 * 4096 is 16777216 pixels. If the budget changes, the build stops here, so the cases
    // cannot quietly move away from the edge.
    static_assert(int64_t{side} * side == port::PngReader::kMaxPixels, "the cases stand at the budget");
    const std::string atBudget =
        PngFixture::Encode(side, side, PngFixture::kGrey, std::vector<uint8_t>(size_t{side} * side, 7));
    struct Case {
        const char* name;
        std::string png;
        bool decodes;
    };
    // The second case keeps the picture's data and changes only the size in the header to 4096 x
    // 4097, which is 4096 pixels too many.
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
        // The accepted picture fills 4096 * 4096 * 4 = 67108864 bytes although it was stored as
        // grey. A refused one leaves the buffer empty.
        EXPECT_EQ(c.decodes ? size_t{side} * side * 4 : 0u, image.rgba.size());
        EXPECT_EQ(c.decodes ? 0u : 1u, log.Count("PngReader : a picture of")) << log.Count();
    }
}

// Adam7 leaves passes empty in pictures under eight pixels a side; 16-bit samples take
// another conversion.
TEST(PngReader, InterlacedPicturesDecodeAsTheirPlainForm)
{
    // Adam7 works in tiles of 8 x 8. A 1 x 1 picture has pixels in the first pass only, and in 5 x
    // 3 the pass that starts at row 4 is empty. 9 x 9 and 17 x 10 go past a tile's edge, so they
    // also have partly filled tiles.
    const int sizes[][2] = {{1, 1}, {2, 1}, {1, 2}, {5, 3}, {9, 9}, {17, 10}};
    for (const auto& size : sizes)
        for (PngFixture::Channels channels : {PngFixture::kGrey, PngFixture::kRgb, PngFixture::kRgba})
            for (bool sixteenBit : {false, true}) {
                SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]) + ", " +
                             std::to_string(channels) + " channels, " + (sixteenBit ? "16" : "8") + "-bit");
                PngFixture::Parts parts;
                parts.width = size[0];
                parts.height = size[1];
                parts.channels = channels;
                parts.pixels = Pattern(size[0], size[1], channels);
                parts.sixteenBit = sixteenBit;
                const port::DecodedImage plain = Decoded(PngFixture::Assemble(parts));
                // Only this flag changes between the two pictures, so any difference in the
                // decoded pixels comes from the interlacing.
                parts.interlaced = true;
                const port::DecodedImage interlaced = Decoded(PngFixture::Assemble(parts));
                EXPECT_EQ(size[0], interlaced.width);
                EXPECT_EQ(size[1], interlaced.height);
                EXPECT_EQ(plain.rgba, interlaced.rgba);
                // The 8-bit form is also compared with the samples themselves, since two decodes
                // could agree and both be wrong. The 16-bit form is compared only between its two
                // layouts.
                if (!sixteenBit)
                    EXPECT_EQ(AsRgba(parts.pixels, channels), plain.rgba);
            }
}

// Reading stops once the last row has arrived: what follows is not read, however far the
// image data goes on and whether or not it is damaged there.
TEST(PngReader, ReadingStopsAfterTheLastRow)
{
    PngFixture::Parts parts;
    parts.width = 3;
    parts.height = 2;
    parts.pixels = Pattern(3, 2, PngFixture::kRgba);
    PngFixture::Parts withText = parts;
    // The length is given because the text contains a null, which would otherwise end the string
    // after "Comment": 7 + 1 + 20 characters make 28.
    withText.beforeEnd = PngFixture::Chunk("tEXt", std::string("Comment\0after the image data", 28));
    PngFixture::Parts goingOn = parts;
    // The two rows take only a few bytes at the start of the image data. Storing the zeros
    // uncompressed keeps their full 256 KiB, and chunks of 64 KiB spread them out, so the last
    // chunk, which gets damaged, lies far behind the rows.
    goingOn.zerosPastRows = 256 * 1024;
    goingOn.stored = true;
    goingOn.chunkSize = 64 * 1024;
    struct Case {
        const char* name;
        std::string png;
        int width;
        std::vector<uint8_t> rgba;
    };
    const Case cases[] = {
        {"a text chunk after the image data", PngFixture::Assemble(withText), 3, parts.pixels},
        {"256 KiB of image data past the rows, damaged at its end",
         WithLastImageDataDamaged(PngFixture::Assemble(goingOn)), 3, parts.pixels},
        {"one pixel whose image data inflates to 4 GiB",
         testsupport::RegressionInputs::Bytes("png-inflates-4gib.png.gz"), 1, std::vector<uint8_t>(4, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        const port::DecodedImage image = Decoded(c.png);
        EXPECT_EQ(c.width, image.width);
        EXPECT_EQ(c.rgba, image.rgba);
        // No line at all is expected: neither the damage nor the surplus data may be reported.
        EXPECT_EQ(0u, log.Count());
    }
}

} // namespace
