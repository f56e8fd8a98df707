/*
 * Checks filled shapes, outlines and textured pieces by reading back pixels and GL state. Each
 * test makes its GL context before it draws or creates a texture. The shape tests set colours
 * between a state push and pop, because the drawing state is shared through the VtGraphic2D
 * instance. The last test follows the drawer's memory of the bound texture, which has to stay in
 * step with GL.
 */
#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "tests/support/render/GlTestContext.h"
#include "tests/support/render/PngFixture.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

namespace {

using testsupport::GlTestContext;
using testsupport::PngFixture;

// Asks GL itself, so the answer does not depend on what the drawer remembers.
GLint BoundTexture()
{
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return name;
}

// The picture is encoded as RGB, without an alpha channel. The caller owns the texture and deletes
// it.
VtGraphicTexture2D* NewOpaqueTexture()
{
    const uint8_t white[4] = {255, 255, 255, 255};
    const std::string png =
        PngFixture::Encode(4, 4, PngFixture::kRgb,
                           PngFixture::FromRgba(PngFixture::MarkedRgba(4, 4, white, 0, 0, white), PngFixture::kRgb));
    auto* texture = new VtGraphicTexture2D();
    texture->CreateFromData(png.data(), png.size());
    return texture;
}

TEST(Drawer, FourSegmentCircleHasItsCornersOnTheAxes)
{
    GlTestContext gl;
    Vtgraphic_Clear(0, 0, 0);
    Vtgraphic_State_Push();
    Vtgraphic_Color_Set(1, 0, 0);
    Vtgraphic_Circle_Fill(100, 100, 10, 4);
    Vtgraphic_State_Pop();

    // Four segments with radius 10 make a diamond with corners at (110, 100), (90, 100), (100,
    // 110) and (100, 90).
    for (const auto& inside : {std::pair{108, 100}, {91, 100}, {100, 108}, {100, 91}, {100, 100}})
        EXPECT_EQ(255, gl.LogicalPixelAt(inside.first, inside.second).r) << inside.first << "," << inside.second;
    // (107, 107) is about 9.9 from the centre, inside a true circle, but 7 + 7 is more than 10, so
    // the diamond leaves it out.
    for (const auto& outside : {std::pair{111, 100}, {88, 100}, {100, 111}, {100, 88}, {107, 107}, {93, 93}})
        EXPECT_EQ(0, gl.LogicalPixelAt(outside.first, outside.second).r) << outside.first << "," << outside.second;
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST(Drawer, LineWidthIsOneAfterWideOutlines)
{
    GlTestContext gl;
    Vtgraphic_Clear(0, 0, 0);
    Vtgraphic_State_Push();
    Vtgraphic_Color_Set(1, 0, 0);
    Vtgraphic_Rect_Draw(10, 10, 50, 50, 3);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(1.0f, width);
    Vtgraphic_Line_Draw(100, 20, 200, 20, 1);
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(1.0f, width);
    Vtgraphic_State_Pop();

    int lineRows = 0;
    // Counts the lit rows around y = 20 at one column, so a width left over from the outline would
    // show as more than one.
    for (int y = 15; y <= 25; ++y)
        lineRows += gl.LogicalPixelAt(150, y).r > 0 ? 1 : 0;
    EXPECT_EQ(1, lineRows);
}

TEST(Drawer, HalfAlphaRectangleIsHalfTransparentWhateverTheAdditiveFlag)
{
    GlTestContext gl;
    VtGraphicStateStack& stack = VtGraphic2D::GetInstance()->StateStack();
    for (int additive : {0, 1}) {
        Vtgraphic_Clear(0, 0, 0);
        Vtgraphic_State_Push();
        stack.AdditiveBlend_Set(additive);
        Vtgraphic_Color_Set(1, 0, 0);
        Vtgraphic_Alpha_Set(0.5);
        Vtgraphic_Rect_Fill(0, 0, 20, 20);
        Vtgraphic_State_Pop();
        // Half of 255 over black is 127.5, and the tolerance of 2 allows for rounding.
        EXPECT_NEAR(128, gl.LogicalPixelAt(10, 10).r, 2) << "additive " << additive;
        EXPECT_EQ(0, gl.LogicalPixelAt(10, 10).g);
    }
}

TEST(Drawer, SameTextureBindsOnceUntilANewTextureIsCreated)
{
    GlTestContext gl;
    VtGraphicDrawer2D& drawer = VtGraphic2D::GetInstance()->Drawer();
    VtGraphicTexture2D* texture = NewOpaqueTexture();
    const GLint name = static_cast<GLint>(texture->GetTextureName());
    ASSERT_NE(0, name);

    // A piece binds its texture when it is drawn, as the batch is.
    drawer.Image_Draw(texture, 0, 0, 4, 4, 0, 0, 0);
    drawer.Batch_Flush();
    EXPECT_EQ(name, BoundTexture());
    // This unbinds the texture without the drawer knowing. If the next draw bound it again, GL
    // would report its name instead of 0.
    glBindTexture(GL_TEXTURE_2D, 0);
    drawer.Image_Draw(texture, 0, 0, 4, 4, 0, 0, 0);
    drawer.Batch_Flush();
    EXPECT_EQ(0, BoundTexture()) << "the cache skipped the second bind";

    // Creating a texture binds it in GL, so the drawer must forget what it remembered. Otherwise
    // the next draw would skip its bind and show the wrong texture.
    VtGraphicTexture2D* other = NewOpaqueTexture();
    drawer.Image_Draw(texture, 0, 0, 4, 4, 0, 0, 0);
    drawer.Batch_Flush();
    EXPECT_EQ(name, BoundTexture());
    delete other;
    delete texture;
}

} // namespace
