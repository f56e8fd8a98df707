/*
 * Checks how pictures, raw pixels and text become GL textures, and what drawing them leaves on the
 * screen. Most tests encode a small PNG in memory, load it through VtGraphicTexture2D, look at the
 * size and format of the platform texture behind it, then draw over black and read single pixels
 * back. A GlTestContext has to exist before a texture is created or drawn, so each test begins
 * with one. The remaining tests feed in damaged or unusual input and expect a log line, an unready
 * texture or an untouched screen.
 */
#include "engine/ios/VtGraphicTexture2D_IOS.h"

#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/render/GlTestContext.h"
#include "tests/support/render/PngFixture.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::GlTestContext;
using testsupport::PngFixture;

// Colours are in R, G, B, A byte order and not premultiplied: half red keeps red at 255 with alpha
// 128, so the multiplication is left to the code under test.
const uint8_t kRed[4] = {255, 0, 0, 255};
const uint8_t kHalfRed[4] = {255, 0, 0, 128};
const uint8_t kBlue[4] = {0, 0, 255, 255};

std::unique_ptr<VtGraphicTexture2D> TextureFrom(const std::string& png)
{
    auto texture = std::make_unique<VtGraphicTexture2D>();
    texture->CreateFromData(png.data(), png.size());
    return texture;
}

// Each picture made here has one blue pixel at (0, 0). It shows which way up the picture is drawn,
// and tests of the background colour must sample somewhere else.
std::string Picture(int width, int height, PngFixture::Channels channels, const uint8_t background[4])
{
    const std::vector<uint8_t> rgba = PngFixture::MarkedRgba(width, height, background, 0, 0, kBlue);
    return PngFixture::Encode(width, height, channels, PngFixture::FromRgba(rgba, channels));
}

void ClearBlack()
{
    // glClear only touches the scissor box, so the test is switched off for the clear. Otherwise
    // pixels of an earlier draw could survive outside the box. It is left enabled afterwards,
    // whatever its state was before.
    glDisable(GL_SCISSOR_TEST);
    Vtgraphic_Clear(0, 0, 0);
    glEnable(GL_SCISSOR_TEST);
}

TEST(Texture, PictureWithAlphaBecomesPremultipliedRgba8888)
{
    GlTestContext gl;
    auto texture = TextureFrom(Picture(100, 60, PngFixture::kRgba, kHalfRed));
    const VtGraphicTexture2D_IOS* platform = texture->GetPlatformTexture();
    ASSERT_NE(nullptr, platform);
    EXPECT_EQ(VtGraphicTexture2D_IOS::kRGBA8888, platform->Format());
    // Each side grows to the next power of two, 100 to 128 and 60 to 64. The picture then covers
    // 100/128 = 0.78125 and 60/64 = 0.9375 of the texture, which are the two maxima checked below.
    EXPECT_EQ(128u, platform->PixelsWide());
    EXPECT_EQ(64u, platform->PixelsHigh());
    EXPECT_EQ(100, texture->GetWidth());
    EXPECT_EQ(60, texture->GetHeight());
    EXPECT_FLOAT_EQ(0.78125f, platform->MaxS());
    EXPECT_FLOAT_EQ(0.9375f, platform->MaxT());
    EXPECT_TRUE(platform->HasPremultipliedAlpha());

    ClearBlack();
    texture->Draw(0, 0);
    // Red 255 at alpha 128 over black gives about 128. Applying the alpha twice would give about
    // 64, far outside the tolerance of 2.
    EXPECT_NEAR(128, gl.LogicalPixelAt(50, 30).r, 2) << "half red over black";
    EXPECT_EQ(255, gl.LogicalPixelAt(0, 0).b) << "the mark sits at the top-left";
}

TEST(Texture, PictureTooWideIsHalvedToFit)
{
    GlTestContext gl;
    auto texture = TextureFrom(Picture(3000, 10, PngFixture::kRgba, kRed));
    const VtGraphicTexture2D_IOS* platform = texture->GetPlatformTexture();
    ASSERT_NE(nullptr, platform);
    // One halving turns 3000 x 10 into 1500 x 5, which fits the 2048 limit. The sides then round
    // up to 2048 and 8, while the reported width and height stay at the halved picture size.
    EXPECT_EQ(2048u, platform->PixelsWide());
    EXPECT_EQ(8u, platform->PixelsHigh());
    EXPECT_EQ(1500, texture->GetWidth());
    EXPECT_EQ(5, texture->GetHeight());
}

TEST(Texture, OpaqueAndGreyPicturesBecomeRgb565)
{
    GlTestContext gl;
    for (auto channels : {PngFixture::kRgb, PngFixture::kGrey}) {
        // These are the narrowest rows: at two bytes a pixel they take 2 and 4 bytes, while GL by
        // default expects rows aligned to 4.
        for (int width : {1, 2}) {
            auto texture = TextureFrom(Picture(width, 3, channels, kRed));
            ASSERT_NE(nullptr, texture->GetPlatformTexture()) << channels << " " << width;
            EXPECT_EQ(VtGraphicTexture2D_IOS::kRGB565, texture->GetPlatformTexture()->Format());
            EXPECT_FALSE(texture->GetPlatformTexture()->HasPremultipliedAlpha());
        }
    }
    auto grey = TextureFrom(Picture(2, 3, PngFixture::kGrey, kRed));
    ClearBlack();
    grey->Draw(0, 0);
    // The pixel lies in the corner opposite the blue mark. RGB 565 keeps 5 bits of red and 6 of
    // green, so exact equality only works because the grey is bright: full white expands to 255 in
    // both, while a middle grey may round differently.
    const testsupport::Rgba pixel = gl.LogicalPixelAt(1, 2);
    EXPECT_EQ(pixel.r, pixel.g) << "grey stays grey";
    EXPECT_GT(pixel.r, 240);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST(Texture, CornerOrderOneMirrorsThePartInPlace)
{
    GlTestContext gl;
    // Four columns: red, green, blue, white.
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto texture = TextureFrom(PngFixture::Encode(4, 1, PngFixture::kRgba, rgba));
    ClearBlack();
    // The same four pixels are drawn on two rows, differing only in the last argument. Column 0 at
    // x = 10 in the first row must match x = 13 in the second, and column 3 at x = 13 must match x
    // = 10.
    texture->DrawPart(10, 10, 4, 1, 0, 0, 0);
    texture->DrawPart(10, 20, 4, 1, 0, 0, 1);
    for (int column = 0; column < 4; ++column) {
        const testsupport::Rgba normal = gl.LogicalPixelAt(10 + column, 10);
        const testsupport::Rgba mirrored = gl.LogicalPixelAt(13 - column, 20);
        EXPECT_EQ(normal.r, mirrored.r) << column;
        EXPECT_EQ(normal.g, mirrored.g) << column;
        EXPECT_EQ(normal.b, mirrored.b) << column;
    }
    // The loop alone would also pass if both rows were black or the two orders were swapped.
    // Pinning red to the left end of one row and the right end of the other rules that out.
    EXPECT_EQ(255, gl.LogicalPixelAt(10, 10).r);
    EXPECT_EQ(255, gl.LogicalPixelAt(13, 20).r);
}

TEST(Texture, ZeroWidthDrawsTheWholeContent)
{
    GlTestContext gl;
    auto texture = TextureFrom(Picture(30, 20, PngFixture::kRgb, kRed));
    ClearBlack();
    // A width of 0 stands for the whole 30 x 20 picture and the height of 5 is then ignored: pixel
    // (29, 19) is drawn, while points just past the right and bottom edges stay black.
    texture->DrawPart(0, 0, 0, 5, 0, 0, 0);
    EXPECT_EQ(255, gl.LogicalPixelAt(29, 19).r);
    EXPECT_EQ(0, gl.LogicalPixelAt(31, 19).r);
    EXPECT_EQ(0, gl.LogicalPixelAt(29, 21).r);
}

TEST(Texture, DamagedPicturesDrawNothing)
{
    GlTestContext gl;
    const std::string png = Picture(16, 16, PngFixture::kRgba, kRed);
    testsupport::LogCapture log;
    // Four stages of damage: a corrupted file, one cut in half, one cut to the 8 bytes of the PNG
    // signature, and data that is no PNG at all.
    for (const std::string& bytes : {PngFixture::Corrupted(png), PngFixture::Truncated(png, png.size() / 2),
                                     PngFixture::Truncated(png, 8), std::string("GIF89a not a png")}) {
        auto texture = TextureFrom(bytes);
        ClearBlack();
        texture->Draw(0, 0);
        // Three points are announced but the arrays are null, so a texture without an image has to
        // return before it reads them.
        texture->DrawVertices(3, nullptr, nullptr, 0);
        EXPECT_EQ(0, gl.LogicalPixelAt(5, 5).r);
        EXPECT_EQ(0, texture->GetWidth());
    }
    EXPECT_TRUE(log.Contains("undecodable image"));
}

TEST(Texture, UnknownPixelFormatLeavesTheTextureNotReady)
{
    GlTestContext gl;
    testsupport::LogCapture log;
    VtGraphicTexture2D_IOS texture;
    // Sixteen bytes are enough for 2 x 2 pixels at four bytes each, so it is the format number 9
    // that causes the refusal, not a short buffer.
    const uint8_t pixels[16] = {};
    EXPECT_FALSE(texture.initWithData(pixels, 9, 2, 2, VtPoint::Make(2, 2)));
    EXPECT_FALSE(texture.IsReady());
    EXPECT_TRUE(log.Contains("unknown pixel format 9"));
}

// The text may be an account id: the error names its length only.
TEST(Texture, TextWithoutABoxFailsWithoutLoggingTheText)
{
    GlTestContext gl;
    testsupport::LogCapture log;
    const char* secret = "ID : 9000179722333723883";
    // One zero side is enough to refuse the text, so each box adds one line. The 24 bytes are "ID
    // : " with 5 characters plus 19 digits.
    for (const VtPoint box : {VtPoint::Make(0, 20), VtPoint::Make(200, 0)}) {
        VtGraphicTexture2D_IOS texture;
        EXPECT_FALSE(texture.initWithString(secret, box, 0, nullptr, 16, 0));
        EXPECT_FALSE(texture.IsReady());
    }
    EXPECT_EQ(2u, log.Count("string : 24 bytes"));
    EXPECT_FALSE(log.Contains("9000179722333723883"));
}

TEST(Texture, OversizedPixelBufferCopiesOnlyWhatFits)
{
    GlTestContext gl;
    // Red rows over a blue one: each texture row must come from its own picture row.
    std::vector<uint8_t> pixels(3000u * 4u * 4u, 0xff);
    // The first picture row becomes red and the second blue, while the last two stay white.
    // Stepping through the buffer by the texture's width would start the second row at pixel 2048
    // of the first, still red at x = 100. Blending rows in pairs would make red and blue equal.
    // Either mistake fails the comparisons below.
    for (size_t i = 0; i < 3000u * 4u; i += 4) {
        pixels[i + 1] = pixels[i + 2] = 0;
        pixels[3000u * 4u + i] = pixels[3000u * 4u + i + 1] = 0;
    }
    VtGraphicTexture2D texture;
    texture.CreateFromPixels(0, 3000, 4, pixels.data());
    ASSERT_NE(nullptr, texture.GetPlatformTexture());
    EXPECT_EQ(2048u, texture.GetPlatformTexture()->PixelsWide());
    EXPECT_EQ(2u, texture.GetPlatformTexture()->PixelsHigh());
    EXPECT_LE(texture.GetWidth(), 2048);

    ClearBlack();
    texture.Draw(0, 0);
    const testsupport::Rgba top = gl.LogicalPixelAt(100, 0);
    const testsupport::Rgba second = gl.LogicalPixelAt(100, 1);
    EXPECT_GT(top.r, top.b) << "the first row is red";
    EXPECT_GT(second.b, second.r) << "the second row is blue";
}

// A 700 x 300 picture in a 1024 x 512 texture: the 212 rows below it are zeroed in strips of
// 64 (RGBA) or 128 (RGB 565) rows, so the last strip is a short one.
TEST(Texture, PaddingBandsWhoseHeightIsNoMultipleOfTheStripUploadCleanly)
{
    GlTestContext gl;
    for (auto channels : {PngFixture::kRgba, PngFixture::kRgb}) {
        // The blue mark is the picture's last pixel, right beside the padding. Zeroing that starts
        // one row or column too early would wipe it out. The 212 padding rows split into three
        // strips of 64 and one of 20, or one strip of 128 and one of 84.
        const std::vector<uint8_t> rgba = PngFixture::MarkedRgba(700, 300, kRed, 699, 299, kBlue);
        auto texture = TextureFrom(PngFixture::Encode(700, 300, channels, PngFixture::FromRgba(rgba, channels)));
        ASSERT_EQ(GLenum(GL_NO_ERROR), glGetError()) << "upload of " << channels << " channels";
        ASSERT_NE(nullptr, texture->GetPlatformTexture());
        EXPECT_EQ(1024u, texture->GetPlatformTexture()->PixelsWide());
        EXPECT_EQ(512u, texture->GetPlatformTexture()->PixelsHigh());

        ClearBlack();
        // The region is larger than the 700 x 300 picture on purpose, so the padding to the right,
        // below and in the corner reaches the screen and can be read back.
        texture->DrawRegion(0, 0, 800, 400, 0, 0, 800, 400);
        EXPECT_EQ(255, gl.LogicalPixelAt(350, 150).r) << channels;
        EXPECT_EQ(255, gl.LogicalPixelAt(699, 299).b) << channels << ": the picture's last texel";
        for (const VtPoint& padding : {VtPoint::Make(750, 100), VtPoint::Make(350, 350), VtPoint::Make(750, 350)}) {
            const testsupport::Rgba pixel = gl.LogicalPixelAt(padding.x, padding.y);
            EXPECT_EQ(0, pixel.r + pixel.g + pixel.b) << channels << ": zeros at " << padding.x << "," << padding.y;
        }
    }
}

TEST(Texture, PolygonDrawsCoverTheShapeInEveryMode)
{
    GlTestContext gl;
    auto texture = TextureFrom(Picture(16, 16, PngFixture::kRgb, kRed));
    for (int mode : {0, 1, 2}) {
        for (int n = 3; n <= 8; ++n) {
            std::vector<VtPoint> vertices, texturePoints;
            for (int i = 0; i < n; ++i) {
                // The points lie on a circle of radius 40 around (100, 100). Their texture points
                // stay within 2 to 14 of the 16-pixel picture, clear of the blue mark at its
                // corner.
                const double angle = 6.283185307 * i / n;
                vertices.push_back(VtPoint::Make(100 + 40 * std::cos(angle), 100 + 40 * std::sin(angle)));
                texturePoints.push_back(VtPoint::Make(8 + 6 * std::cos(angle), 8 + 6 * std::sin(angle)));
            }
            ClearBlack();
            texture->DrawVertices(n, vertices.data(), texturePoints.data(), mode);
            // Mode 2 is drawn as well, but its centre is not checked; it is only covered by the GL
            // error check further down.
            if (mode != 2) {
                EXPECT_EQ(255, gl.LogicalPixelAt(100, 100).r) << "mode " << mode << ", " << n << " points";
            }
        }
    }
    // All four points lie on one line, so the shape has no area, and a centre found by dividing by
    // the area would divide by zero. The call with two points is below the smallest polygon.
    const VtPoint flat[4] = {{10, 10}, {20, 10}, {30, 10}, {20, 10}};
    for (int mode : {0, 1, 2})
        texture->DrawVertices(4, flat, flat, mode);
    texture->DrawVertices(2, flat, flat, 0);
    // GL holds an error until it is asked for, so this one check covers the draws of the loops
    // above as well.
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());

    // A bow-tie's signed areas cancel: the fan turns about the mean point and fills both lobes.
    const VtPoint bowTie[4] = {{100, 100}, {180, 180}, {180, 100}, {100, 180}};
    const VtPoint bowTieTexture[4] = {{2, 2}, {14, 14}, {14, 2}, {2, 14}};
    ClearBlack();
    texture->DrawVertices(4, bowTie, bowTieTexture, 1);
    EXPECT_EQ(255, gl.LogicalPixelAt(170, 140).r);
    EXPECT_EQ(255, gl.LogicalPixelAt(110, 140).r);
}

} // namespace
