#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "tests/support/render/GlCallCounter.h"
#include "tests/support/render/GlTestContext.h"
#include "tests/support/render/ImageComparison.h"
#include "tests/support/render/PngFixture.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::GlCallCounter;
using testsupport::GlTestContext;
using testsupport::PngFixture;

constexpr int kSheetSize = 64;
constexpr float kScreenWidth = 800;
constexpr float kScreenHeight = 480;
constexpr float kDepthRange = 30000;

std::unique_ptr<VtGraphicTexture2D> NewTexture(int size, const std::vector<uint8_t>& rgba)
{
    const std::string png = PngFixture::Encode(size, size, PngFixture::kRgba, rgba);
    auto texture = std::make_unique<VtGraphicTexture2D>();
    texture->CreateFromData(png.data(), png.size());
    return texture;
}

// Every pixel has its own colour and alpha, so a piece that samples elsewhere shows.
std::unique_ptr<VtGraphicTexture2D> NewGradientSheet()
{
    std::vector<uint8_t> rgba(kSheetSize * kSheetSize * 4);
    for (int y = 0; y < kSheetSize; ++y) {
        for (int x = 0; x < kSheetSize; ++x) {
            uint8_t* pixel = &rgba[(y * kSheetSize + x) * 4];
            pixel[0] = static_cast<uint8_t>(x * 4);
            pixel[1] = static_cast<uint8_t>(y * 4);
            pixel[2] = static_cast<uint8_t>((x ^ y) * 4);
            pixel[3] = static_cast<uint8_t>(128 + (x + y) % 128);
        }
    }
    return NewTexture(kSheetSize, rgba);
}

// Opaque texels of their own colours but for transparent lines every 16 texels (or none): a
// piece from inside one cell paints its middle opaque and lets its edges show what lies under.
std::unique_ptr<VtGraphicTexture2D> NewOpaqueSheet(bool withLines)
{
    std::vector<uint8_t> rgba(kSheetSize * kSheetSize * 4);
    for (int y = 0; y < kSheetSize; ++y) {
        for (int x = 0; x < kSheetSize; ++x) {
            uint8_t* pixel = &rgba[(y * kSheetSize + x) * 4];
            const bool line = withLines && (x % 16 == 0 || y % 16 == 0);
            pixel[0] = static_cast<uint8_t>(255 - x * 3);
            pixel[1] = static_cast<uint8_t>(y * 4);
            pixel[2] = static_cast<uint8_t>((x * y) % 256);
            pixel[3] = line ? 0 : 255;
        }
    }
    return NewTexture(kSheetSize, rgba);
}

std::unique_ptr<VtGraphicTexture2D> NewPlainTexture(uint8_t r, uint8_t g, uint8_t b)
{
    const uint8_t colour[4] = {r, g, b, 255};
    return NewTexture(8, PngFixture::MarkedRgba(8, 8, colour, 0, 0, colour));
}

// A piece of the sheet: where its centre goes, how it is scaled, turned and faded.
struct Piece {
    double x, y, scaleX, scaleY, angle, alpha;
    double sourceX, sourceY, width, height;
};

// Rows of overlapping pieces, some mirrored, turned or faded, at fractional positions.
std::vector<Piece> OverlappingPieces()
{
    std::vector<Piece> pieces;
    for (int i = 0; i < 48; ++i) {
        Piece p;
        p.x = 60.0 + (i % 12) * 57.31;
        p.y = 70.0 + (i / 12) * 101.7 + (i % 3) * 0.37;
        p.scaleX = (i % 5 == 0 ? -1.0 : 1.0) * (0.8 + 0.15 * (i % 7));
        p.scaleY = 0.7 + 0.2 * (i % 4);
        p.angle = i % 3 == 0 ? 0.0 : i * 23.7;
        p.alpha = i % 4 == 0 ? 0.6 : 1.0;
        p.sourceX = (i * 5) % 24;
        p.sourceY = (i * 3) % 24;
        p.width = 30 + i % 12;
        p.height = 24 + i % 9;
        pieces.push_back(p);
    }
    return pieces;
}

// Unfaded pieces of the sheet's cells piled up: upright ones at fractional places and sizes,
// mirrored and turned ones among them; one in three drawn over by a larger one, one in four by
// one of the same place and size, the others by two of its size that meet over its middle.
std::vector<Piece> PiledCellPieces()
{
    std::vector<Piece> pieces;
    for (int i = 0; i < 60; ++i) {
        Piece p;
        p.x = 200.0 + (i % 10) * 13.37;
        p.y = 150.0 + (i % 6) * 11.9;
        p.scaleX = (i % 7 == 0 ? -1.0 : 1.0) * (1.0 + 0.25 * (i % 5));
        p.scaleY = 1.0 + 0.5 * (i % 3);
        p.angle = i % 9 == 4 ? 17.0 : 0.0;
        p.alpha = 1.0;
        p.sourceX = 16 * (i % 4) + 1;
        p.sourceY = 16 * ((i / 4) % 4) + 1;
        p.width = 15;
        p.height = 15;
        pieces.push_back(p);
        Piece over = p;
        over.sourceX = 16 * ((i + 1) % 4) + 1;
        if (i % 3 == 0) {
            over.scaleX *= 2.0;
            over.scaleY *= 2.0;
            pieces.push_back(over);
        } else if (i % 4 == 0) {
            pieces.push_back(over);
        } else if (p.angle == 0.0) {
            const double halfWidth = p.width * std::fabs(p.scaleX) / 2;
            for (const double side : {-1.0, 1.0}) {
                Piece half = over;
                half.x = p.x + side * halfWidth;
                pieces.push_back(half);
            }
        }
    }
    return pieces;
}

void DrawWithTheEngine(VtGraphicTexture2D& sheet, const Piece& p)
{
    Vtgraphic_State_Push();
    Vtgraphic_Alpha_Set(p.alpha);
    Vtgraphic_Translate_Set(p.x, p.y);
    Vtgraphic_Scale_Set(p.scaleX, p.scaleY);
    Vtgraphic_Rotate_Set(0, 0, p.angle);
    sheet.DrawRegion(-p.width / 2, -p.height / 2, p.width, p.height, p.sourceX, p.sourceY, p.width, p.height);
    Vtgraphic_State_Pop();
}

// The piece as the renderer drew it before it batched: GL's own matrices, GL's colour and
// one draw call of its own (the sheet has alpha, so its colours are premultiplied).
void DrawWithGlMatrices(const VtGraphicTexture2D& sheet, const Piece& p)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, kScreenWidth, kScreenHeight, 0, -kDepthRange, kDepthRange);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(static_cast<float>(p.x), static_cast<float>(p.y), 0);
    if (p.scaleX != 1 || p.scaleY != 1)
        glScalef(static_cast<float>(p.scaleX), static_cast<float>(p.scaleY), 1);
    if (p.angle != 0)
        glRotatef(static_cast<float>(-p.angle), 0, 0, 1);
    const float left = static_cast<float>(p.sourceX / kSheetSize);
    const float top = static_cast<float>(p.sourceY / kSheetSize);
    const float right = left + static_cast<float>(p.width / kSheetSize);
    const float bottom = top + static_cast<float>(p.height / kSheetSize);
    const float x0 = static_cast<float>(-p.width / 2);
    const float y0 = static_cast<float>(-p.height / 2);
    const float x1 = static_cast<float>(-p.width / 2 + p.width);
    const float y1 = static_cast<float>(-p.height / 2 + p.height);
    const GLfloat vertices[] = {x0, y0, 0, x1, y0, 0, x0, y1, 0, x1, y1, 0};
    const GLfloat corners[] = {left, top, right, top, left, bottom, right, bottom};
    const float alpha = static_cast<float>(p.alpha);
    glBindTexture(GL_TEXTURE_2D, sheet.GetTextureName());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glColor4f(alpha, alpha, alpha, alpha);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, corners);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// The renderer keeps GL's matrices at the identity.
void RestoreIdentityMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void ClearGrey()
{
    Vtgraphic_Clear(0.25, 0.25, 0.25);
}

// The pixels of the pieces on grey, drawn one by one with GL's own matrices and blending.
std::vector<uint8_t> DrawnWithGlMatrices(const GlTestContext& gl, const VtGraphicTexture2D& sheet,
                                         const std::vector<Piece>& pieces)
{
    ClearGrey();
    for (const Piece& p : pieces)
        DrawWithGlMatrices(sheet, p);
    std::vector<uint8_t> pixels = gl.ReadPixels();
    RestoreIdentityMatrices();
    return pixels;
}

// The pixels of the pieces on grey, drawn by the engine.
std::vector<uint8_t> DrawnWithTheEngine(const GlTestContext& gl, VtGraphicTexture2D& sheet,
                                        const std::vector<Piece>& pieces)
{
    ClearGrey();
    for (const Piece& p : pieces)
        DrawWithTheEngine(sheet, p);
    return gl.ReadPixels();
}

TEST(SpriteBatch, PiecesOnOneTextureGoOutInOneCallOnThePixelsGlsOwnTransformGives)
{
    GlTestContext gl(800, 480, 2.0);
    ASSERT_TRUE(gl.IsValid());
    std::unique_ptr<VtGraphicTexture2D> sheet = NewGradientSheet();
    const std::vector<Piece> pieces = OverlappingPieces();

    const std::vector<uint8_t> expected = DrawnWithGlMatrices(gl, *sheet, pieces);
    GlCallCounter::Reset();
    const std::vector<uint8_t> actual = DrawnWithTheEngine(gl, *sheet, pieces);

    EXPECT_EQ(1, GlCallCounter::Read().drawCalls);
    EXPECT_TRUE(testsupport::ImagesMatch(actual, expected, gl.PixelWidth(), gl.PixelHeight(), 0));
}

// Opaque pieces go out without blending and pieces painted over are left out: neither may
// change a pixel of what GL's own blending of every piece, one by one, gives.
TEST(SpriteBatch, PiecesPaintedOverAndOpaquePiecesGiveThePixelsOfEveryPieceBlended)
{
    GlTestContext gl(800, 480, 2.0);
    ASSERT_TRUE(gl.IsValid());
    const std::vector<Piece> cases[] = {PiledCellPieces(), OverlappingPieces()};
    for (bool withLines : {true, false}) {
        std::unique_ptr<VtGraphicTexture2D> sheet = NewOpaqueSheet(withLines);
        for (const std::vector<Piece>& pieces : cases) {
            const std::vector<uint8_t> expected = DrawnWithGlMatrices(gl, *sheet, pieces);
            const std::vector<uint8_t> actual = DrawnWithTheEngine(gl, *sheet, pieces);
            EXPECT_TRUE(testsupport::ImagesMatch(actual, expected, gl.PixelWidth(), gl.PixelHeight(), 0))
                << (withLines ? "cells with transparent lines between them" : "an opaque sheet") << ", "
                << pieces.size() << " pieces";
        }
    }
}

TEST(SpriteBatch, AStateChangeBetweenTwoPiecesEndsTheBatchOnlyWhenGlMustChange)
{
    GlTestContext gl;
    std::unique_ptr<VtGraphicTexture2D> sheet = NewPlainTexture(255, 255, 255);
    std::unique_ptr<VtGraphicTexture2D> other = NewPlainTexture(0, 0, 255);
    VtGraphicStateStack& stack = VtGraphic2D::GetInstance()->StateStack();
    const struct {
        const char* change;
        std::function<void()> between;
        long drawCalls;
    } cases[] = {
        {"none", [] {}, 1},
        {"another alpha", [] { Vtgraphic_Alpha_Set(0.5); }, 1},
        {"another translation", [] { Vtgraphic_Translate_Set(30, 5); }, 1},
        {"a rotation", [] { Vtgraphic_Rotate_Set(0, 0, 30); }, 1},
        {"a push and a pop",
         [] {
             Vtgraphic_State_Push();
             Vtgraphic_Translate_Set(7, 7);
             Vtgraphic_State_Pop();
         },
         1},
        {"the same clip rectangle", [] { Vtgraphic_ClipRect_Set(0, 0, 800, 480); }, 1},
        {"a clip rectangle that cuts nothing of the piece", [] { Vtgraphic_ClipRect_Set(0, 0, 400, 480); }, 1},
        {"a clip rectangle that cuts the piece", [] { Vtgraphic_ClipRect_Set(0, 0, 144, 480); }, 2},
        {"additive blending", [&stack] { stack.AdditiveBlend_Set(1); }, 2},
        {"lighting", [&stack] { stack.Lighting_Set(1); }, 2},
        {"a filled rectangle", [] { Vtgraphic_Rect_Fill(300, 300, 10, 10); }, 3},
        {"another texture", [&other] { other->Draw(200, 200); }, 3},
    };
    for (const auto& c : cases) {
        ClearGrey();
        GlCallCounter::Reset();
        Vtgraphic_State_Push();
        sheet->Draw(100, 100);
        c.between();
        sheet->Draw(140, 100);
        Vtgraphic_State_Pop();
        GlTestContext::Finish();
        EXPECT_EQ(c.drawCalls, GlCallCounter::Read().drawCalls) << c.change;
        EXPECT_EQ(255, gl.LogicalPixelAt(102, 102).g) << c.change << ": the first piece";
    }
}

TEST(SpriteBatch, PiecesKeepTheirOrderInOneCall)
{
    GlTestContext gl;
    std::unique_ptr<VtGraphicTexture2D> sheet = NewGradientSheet();
    ClearGrey();
    GlCallCounter::Reset();
    // The sheet's top-left and bottom-right corners, one over the other, three times.
    for (const double source : {0.0, 56.0, 0.0, 56.0})
        sheet->DrawPart(100, 100, 8, 8, source, source, 0);
    const testsupport::Rgba drawnLast = gl.LogicalPixelAt(104, 104);
    EXPECT_EQ(1, GlCallCounter::Read().drawCalls);
    EXPECT_GT(drawnLast.g, 200) << "the bottom-right corner, drawn last, lies on top";
}

TEST(SpriteBatch, APieceWhollyOffScreenIsNotSentAndAPartlyVisibleOneIs)
{
    GlTestContext gl(800, 480, 2.0);
    std::unique_ptr<VtGraphicTexture2D> white = NewPlainTexture(255, 255, 255);
    constexpr double kSize = 8;
    // A piece of 8 x 8 at (x, y) under a camera that moves by (dx, dy) and scales by `zoom`;
    // when it is drawn, the logical point (seenX, seenY) shows it.
    const struct {
        const char* where;
        double x, y, dx, dy, zoom;
        bool drawn;
        double seenX, seenY;
    } cases[] = {
        {"left of the screen", -10, 100, 0, 0, 1, false, 0, 0},
        {"across the left edge", -7, 100, 0, 0, 1, true, 0, 104},
        {"right of the screen", 802, 100, 0, 0, 1, false, 0, 0},
        {"across the right edge", 799, 100, 0, 0, 1, true, 799, 104},
        {"above the screen", 100, -10, 0, 0, 1, false, 0, 0},
        {"across the top edge", 100, -7, 0, 0, 1, true, 104, 0},
        {"below the screen", 100, 482, 0, 0, 1, false, 0, 0},
        {"across the bottom edge", 100, 479, 0, 0, 1, true, 104, 479},
        {"off screen after the camera", 100, 100, -1000, 0, 1, false, 0, 0},
        {"on screen after the camera", 1100, 100, -1000, 0, 1, true, 104, 104},
        {"off screen after the zoom", 1700, 100, 0, 0, 0.5, false, 0, 0},
        {"on screen after the zoom", 1500, 100, 0, 0, 0.5, true, 752, 52},
    };
    for (const auto& c : cases) {
        ClearGrey();
        GlTestContext::Finish();
        GlCallCounter::Reset();
        Vtgraphic_State_Push();
        Vtgraphic_Scale_Set(c.zoom, c.zoom);
        Vtgraphic_Translate_Set(c.dx * c.zoom, c.dy * c.zoom);
        white->DrawRegion(c.x, c.y, kSize, kSize, 0, 0, kSize, kSize);
        Vtgraphic_State_Pop();
        GlTestContext::Finish();
        EXPECT_EQ(c.drawn ? 1 : 0, GlCallCounter::Read().drawCalls) << c.where;
        if (c.drawn)
            EXPECT_EQ(255, gl.LogicalPixelAt(c.seenX, c.seenY).g) << c.where;
    }
}

// Under half an 8-bit step an alpha rounds to 0 and the piece changes no pixel.
TEST(SpriteBatch, APieceWhoseAlphaRoundsToNothingIsNotSent)
{
    GlTestContext gl;
    std::unique_ptr<VtGraphicTexture2D> white = NewPlainTexture(255, 255, 255);
    for (const auto& [alpha, drawn] : {std::pair{0.0, 0L}, {0.4 / 255, 0L}, {0.6 / 255, 1L}, {0.01, 1L}}) {
        ClearGrey();
        GlCallCounter::Reset();
        Vtgraphic_State_Push();
        Vtgraphic_Alpha_Set(alpha);
        white->Draw(100, 100);
        Vtgraphic_State_Pop();
        GlTestContext::Finish();
        EXPECT_EQ(drawn, GlCallCounter::Read().drawCalls) << "alpha " << alpha;
    }
}

TEST(SpriteBatch, APieceOutsideTheClipRectangleIsNotSent)
{
    GlTestContext gl;
    std::unique_ptr<VtGraphicTexture2D> white = NewPlainTexture(255, 255, 255);
    for (const auto& [x, drawn] : {std::pair{500.0, 0L}, {395.0, 1L}}) {
        GlCallCounter::Reset();
        Vtgraphic_State_Push();
        Vtgraphic_ClipRect_Set(0, 0, 400, 480);
        white->Draw(x, 100);
        Vtgraphic_State_Pop();
        GlTestContext::Finish();
        EXPECT_EQ(drawn, GlCallCounter::Read().drawCalls) << "at x " << x;
    }
}

// A white piece waits in the batch at (100, 100) when the clip rectangle (0, 0, 144, 480)
// comes: what is drawn next is still cut by it, and a piece it does not cut joins the batch.
TEST(SpriteBatch, AClipRectangleThatComesWhileTheBatchWaitsStillCuts)
{
    GlTestContext gl;
    std::unique_ptr<VtGraphicTexture2D> white = NewPlainTexture(255, 255, 255);
    const struct {
        const char* what;
        std::function<void()> draw;
        long drawCalls;
        double insideX, outsideX;
        uint8_t insideGreen;
    } cases[] = {
        {"a piece inside the clip", [&white] { white->Draw(120, 100); }, 1, 122, 0, 255},
        {"a piece across the clip's edge", [&white] { white->Draw(140, 100); }, 2, 142, 146, 255},
        {"a filled rectangle across the clip's edge",
         [] {
             Vtgraphic_Color_Set(1, 0, 0);
             Vtgraphic_Rect_Fill(140, 100, 8, 8);
         },
         2, 142, 146, 0},
        {"a clear", [] { Vtgraphic_Clear(0, 0, 0); }, 1, 142, 146, 0},
        {"a piece after the clip is widened again",
         [&white] {
             Vtgraphic_ClipRect_Set(0, 0, 800, 480);
             white->Draw(140, 100);
         },
         1, 146, 0, 255},
    };
    for (const auto& c : cases) {
        ClearGrey();
        GlTestContext::Finish();
        GlCallCounter::Reset();
        Vtgraphic_State_Push();
        white->Draw(100, 100);
        Vtgraphic_ClipRect_Set(0, 0, 144, 480);
        c.draw();
        Vtgraphic_State_Pop();
        GlTestContext::Finish();
        EXPECT_EQ(c.drawCalls, GlCallCounter::Read().drawCalls) << c.what;
        EXPECT_EQ(c.insideGreen, gl.LogicalPixelAt(c.insideX, 104).g) << c.what << ": inside the clip";
        if (c.outsideX > 0)
            EXPECT_EQ(64, gl.LogicalPixelAt(c.outsideX, 104).g) << c.what << ": outside the clip";
    }
}

// A red square drawn as a rectangle and a white one from a texture made on the context in use.
void ExpectBothSquaresDrawn(const GlTestContext& gl, const char* context)
{
    std::unique_ptr<VtGraphicTexture2D> white = NewPlainTexture(255, 255, 255);
    Vtgraphic_Clear(0, 0, 0);
    Vtgraphic_State_Push();
    Vtgraphic_Color_Set(1, 0, 0);
    Vtgraphic_Rect_Fill(10, 10, 20, 20);
    Vtgraphic_State_Pop();
    white->Draw(50, 10);
    EXPECT_EQ(255, gl.LogicalPixelAt(20, 20).r) << context;
    EXPECT_EQ(0, gl.LogicalPixelAt(20, 20).g) << context;
    EXPECT_EQ(255, gl.LogicalPixelAt(54, 14).g) << context;
}

TEST(GlContexts, EveryContextTheRendererMeetsIsSetUp)
{
    {
        GlTestContext first;
        ExpectBothSquaresDrawn(first, "the first context");
    }
    GlTestContext second(400, 240);
    ExpectBothSquaresDrawn(second, "a second context, made after the first was gone");
    GlTestContext third(400, 240);
    ExpectBothSquaresDrawn(third, "a third one, while the second lives");
    second.Use();
    ExpectBothSquaresDrawn(second, "the second again, after the third");
}

} // namespace
