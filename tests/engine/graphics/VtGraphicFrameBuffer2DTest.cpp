/*
 * Checks that drawing can go to an offscreen framebuffer and be shown later as a texture. An id
 * from FrameBufferList_Create is painted between Set and Unset, then its texture is drawn to the
 * screen after Draw_Begin. The blue mark in one corner of the red picture shows whether it arrives
 * the right way up.
 */
#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/render/GlTestContext.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

namespace {

using testsupport::GlTestContext;

VtGraphicFrameBuffer2D& FrameBuffer()
{
    return VtGraphic2D::GetInstance()->FrameBuffer();
}

// Fills the framebuffer red with a blue 4x4 mark at its top-left corner.
void PaintMarked(int id)
{
    FrameBuffer().FrameBufferList_Set(id);
    Vtgraphic_Clear(1, 0, 0);
    Vtgraphic_State_Push();
    Vtgraphic_Color_Set(0, 0, 1);
    Vtgraphic_Rect_Fill(0, 0, 4, 4);
    Vtgraphic_State_Pop();
    // Without this, later drawing would still go to the offscreen buffer.
    FrameBuffer().FrameBufferList_Unset();
}

// Leaves the pass begun by Draw_Begin open, so the test can read the pixels first.
void DrawOnScreen(int id)
{
    FrameBuffer().Draw_Begin();
    Vtgraphic_Clear(0, 0, 0);
    Vtgraphic_State_Push();
    // A width and height of 0 draw the whole texture, as the red pixel at (62, 62) confirms.
    Vtgraphic_Image_DrawPart(FrameBuffer().FrameBufferList_GetTexture(id), 0, 0, 0, 0, 0, 0, 0);
    Vtgraphic_State_Pop();
}

TEST(OffscreenFrameBuffer, DrawnDuringUpdateReadsUprightAsATexture)
{
    GlTestContext gl;
    const int id = FrameBuffer().FrameBufferList_Create(64, 64);
    ASSERT_GE(id, 0);
    PaintMarked(id);
    DrawOnScreen(id);

    // (1, 1) lies inside the 4x4 mark. Were the picture upside down, the mark would cover (1, 62),
    // which must be red.
    const testsupport::Rgba mark = gl.LogicalPixelAt(1, 1);
    EXPECT_EQ(255, mark.b);
    EXPECT_EQ(0, mark.r);
    for (const auto& red : {std::pair{10, 10}, {1, 62}, {62, 1}, {62, 62}})
        EXPECT_EQ(255, gl.LogicalPixelAt(red.first, red.second).r) << red.first << "," << red.second;
    EXPECT_EQ(0, gl.LogicalPixelAt(70, 70).r);
    FrameBuffer().Draw_End();
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST(OffscreenFrameBuffer, DeletingOneLeavesTheOtherDrawable)
{
    GlTestContext gl;
    const int first = FrameBuffer().FrameBufferList_Create(32, 32);
    const int second = FrameBuffer().FrameBufferList_Create(32, 32);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);
    FrameBuffer().FrameBufferList_Delete(first);
    EXPECT_EQ(nullptr, FrameBuffer().FrameBufferList_GetTexture(first));
    // The second buffer is painted only after the first is deleted, so it must not depend on
    // anything the two shared.
    PaintMarked(second);
    DrawOnScreen(second);
    EXPECT_EQ(255, gl.LogicalPixelAt(1, 1).b);
    EXPECT_EQ(255, gl.LogicalPixelAt(20, 20).r);
}

TEST(OffscreenFrameBuffer, UnknownIdIsLoggedAndIgnored)
{
    GlTestContext gl;
    testsupport::LogCapture log;
    // No buffer has this id, so Set answers -1 and drawing stays on the screen.
    EXPECT_EQ(-1, FrameBuffer().FrameBufferList_Set(4242));
    EXPECT_FALSE(FrameBuffer().IsOffscreenBound());
    EXPECT_EQ(nullptr, FrameBuffer().FrameBufferList_GetTexture(4242));
    EXPECT_TRUE(log.Contains("VtGraphicFrameBuffer2D : no framebuffer 4242"));
}

} // namespace
