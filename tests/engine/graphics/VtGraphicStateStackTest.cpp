/*
 * Exercises the drawing state stack by its visible result: the render tests clear to black, push a
 * state, change alpha, translation, clip or rotation, draw or clear in red, pop, and then read
 * pixels back. Each test owns its GL context, created before the first drawing call, so no state
 * carries over from one to the next. The death tests build theirs inside the child process and
 * check the exit code and message when calls come in a forbidden order.
 */
#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "tests/support/app/RegexText.h"
#include "tests/support/render/GlTestContext.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::GlTestContext;

int RedAt(const GlTestContext& gl, double x, double y)
{
    return gl.LogicalPixelAt(x, y).r;
}

void Mark(double x, double y)
{
    Vtgraphic_Color_Set(1, 0, 0);
    Vtgraphic_Rect_Fill(x, y, 1, 1);
}

TEST(RenderState, AlphaSetTwiceMultipliesUnlessAbsolute)
{
    GlTestContext gl;
    ASSERT_TRUE(gl.IsValid());
    // Over black, the red channel equals the alpha times 255. Multiplied, 0.5 * 0.5 gives 63.75,
    // about 64; absolute, the second 0.5 replaces the first and gives 127.5, about 128.
    const struct {
        int absolute;
        int expectedRed;
    } cases[] = {{0, 64}, {1, 128}};
    for (const auto& c : cases) {
        Vtgraphic_Clear(0, 0, 0);
        Vtgraphic_State_Push();
        Vtgraphic_AbsoluteColor_Set(c.absolute);
        Vtgraphic_Color_Set(1, 0, 0);
        Vtgraphic_Alpha_Set(0.5);
        Vtgraphic_Alpha_Set(0.5);
        Vtgraphic_Rect_Fill(0, 0, 50, 50);
        Vtgraphic_State_Pop();
        EXPECT_NEAR(c.expectedRed, RedAt(gl, 25, 25), 2) << "absolute " << c.absolute;
    }
}

TEST(RenderState, NestedTranslationsComposeAndPopBack)
{
    GlTestContext gl;
    Vtgraphic_Clear(0, 0, 0);
    Vtgraphic_State_Push();
    Vtgraphic_Translate_Set(10, 0);
    Vtgraphic_State_Push();
    Vtgraphic_Translate_Set(5, 0);
    // Each mark has its own row, so the marks cannot cover one another. The offsets in force are
    // 10 + 5 = 15 here, 10 after the inner pop and 0 after the outer one.
    Mark(0, 20);
    Vtgraphic_State_Pop();
    Mark(0, 30);
    Vtgraphic_State_Pop();
    Mark(0, 40);

    EXPECT_EQ(255, RedAt(gl, 15, 20));
    EXPECT_EQ(0, RedAt(gl, 14, 20));
    EXPECT_EQ(255, RedAt(gl, 10, 30));
    EXPECT_EQ(0, RedAt(gl, 15, 30));
    EXPECT_EQ(255, RedAt(gl, 0, 40));
    EXPECT_EQ(0, RedAt(gl, 10, 40));
}

TEST(RenderState, ClipRectBecomesScissorBoxInPixelsAndLimitsClear)
{
    GlTestContext gl(800, 480, 2.0);
    ASSERT_EQ(1600, gl.PixelWidth());
    Vtgraphic_Clear(0, 0, 0);
    Vtgraphic_State_Push();
    Vtgraphic_ClipRect_Set(0, 0, 400, 240);
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(0, box[0]);
    // GL measures the box from the bottom edge: the clip is 240 * 2 = 480 pixels high in a 960
    // pixel surface, so its lower edge lies at 960 - 480 = 480.
    EXPECT_EQ(480, box[1]);
    EXPECT_EQ(800, box[2]);
    EXPECT_EQ(480, box[3]);
    Vtgraphic_Clear(1, 0, 0);
    Vtgraphic_State_Pop();

    EXPECT_EQ(255, gl.PixelAt(0, 0).r);
    // Last pixel inside the clip; the black checks below start one column or one row past it.
    EXPECT_EQ(255, gl.PixelAt(799, 479).r);
    EXPECT_EQ(0, gl.PixelAt(800, 0).r);
    EXPECT_EQ(0, gl.PixelAt(0, 480).r);
    EXPECT_EQ(0, gl.PixelAt(1599, 959).r);
}

TEST(RenderState, RotationTurnsDrawingAboutItsCentre)
{
    GlTestContext gl;
    Vtgraphic_Clear(0, 0, 0);
    Vtgraphic_State_Push();
    Vtgraphic_RotateCenter_Set(100, 100);
    Vtgraphic_Rotate_Set(0, 0, 90);
    Vtgraphic_Color_Set(1, 0, 0);
    // A bar from the centre towards +x, turned a quarter to point up the screen.
    Vtgraphic_Rect_Fill(100, 98, 50, 4);
    Vtgraphic_State_Pop();

    // The bar now covers y 50 to 100 around x 100. The two black points are where it would lie
    // unturned, and where a turn the other way would put it.
    EXPECT_EQ(255, RedAt(gl, 100, 70));
    EXPECT_EQ(255, RedAt(gl, 100, 55));
    EXPECT_EQ(0, RedAt(gl, 130, 100));
    EXPECT_EQ(0, RedAt(gl, 100, 130));
}

// The child runs the test program afresh: forked from a process whose GL driver threads may hold an allocator
// lock, it could wait on that lock for ever.
class RenderStateDeathTest : public ::testing::Test {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(RenderStateDeathTest, SecondUnmatchedPopEndsTheProcess)
{
    EXPECT_EXIT(
        {
            GlTestContext gl;
            Vtgraphic_State_Pop(); // restores the base state
            Vtgraphic_State_Pop();
        },
        testing::ExitedWithCode(1),
        testsupport::RegexEscaped(
            "Error!!! VtStackT GetStackNode() ..... index is out of range, top index : -1, requested index : -1 "
            "!!!!!"));
}

TEST_F(RenderStateDeathTest, FrameBufferSetDuringDrawEndsTheProcess)
{
    // The list entry is made before Draw_Begin, so the id is a real one and the open draw alone is
    // what ends the process.
    EXPECT_EXIT(
        {
            GlTestContext gl;
            VtGraphicFrameBuffer2D& frameBuffer = VtGraphic2D::GetInstance()->FrameBuffer();
            const int id = frameBuffer.FrameBufferList_Create(64, 64);
            frameBuffer.Draw_Begin();
            frameBuffer.FrameBufferList_Set(id);
        },
        testing::ExitedWithCode(1),
        testsupport::RegexEscaped(
            "VtGraphicFrameBuffer2D::FrameBufferList_Set() ERROR!!!, Can not be called in Event_Draw"));
}

} // namespace
