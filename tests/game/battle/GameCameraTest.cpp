/*
 * Tests the camera's zoom, view clamping, following and shaking through the offset it gives for
 * drawing. The camera is a singleton that keeps its state, so each test sets the world, zoom or
 * target it relies on before measuring. Time passes when the frame clock advances and Update is
 * called after it, while shake displacements are worked out when the offset is drawn.
 */
#include "game/battle/GameCamera.h"

#include "engine/scene/Box2dBodyData.h"
#include "engine/scene/Box2dWorld.h"
#include "tests/support/app/FrameClock.h"
#include "tests/support/app/standins/ScriptedRand.h"
#include "tests/support/app/testbeds/BattleTestScene.h"
#include "tests/support/render/GlTestContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using testsupport::ScriptedRand;

// Divisible by every amplitude from 1 to 6 pixels in thousandths: a roll of it less one
// gives the largest displacement, and it is odd (a positive sign).
constexpr int kLargestRoll = 5999999;

struct Offset {
    double x;
    double y;
};

class GameCameraTest : public testing::Test {
  protected:
    static GameCamera* Camera() { return GameCamera::GetInstance(); }

    static Offset Draw()
    {
        Offset offset{};
        // Starting from -1 proves that the call writes both centre values, which are expected to
        // be zero.
        double centreX = -1.0, centreY = -1.0;
        Camera()->GetDrawOffset(&offset.x, &offset.y, &centreX, &centreY);
        EXPECT_EQ(0.0, centreX);
        EXPECT_EQ(0.0, centreY);
        return offset;
    }

    // The offset with the largest shake displacement of this frame.
    static Offset DrawShaken()
    {
        // The scripted numbers are in force for this one draw, so later draws are not affected by
        // them.
        ScriptedRand rand({kLargestRoll, 1, kLargestRoll, 1});
        return Draw();
    }

    void Frames(int count, double seconds)
    {
        for (int i = 0; i < count; ++i) {
            // The clock moves before Update, so that the update already sees the new frame's
            // duration.
            m_clock.Frame(seconds);
            Camera()->Update();
        }
    }

    testsupport::GlTestContext m_gl;
    testsupport::FrameClock m_clock;
};

TEST_F(GameCameraTest, TheZoomStaysWithinOneAndTwo)
{
    const float rows[][2] = {{0.8f, 1.0f}, {3.0f, 2.0f}, {1.5f, 1.5f}, {1.0f, 1.0f}, {2.0f, 2.0f}, {-4.0f, 1.0f}};
    for (const auto& row : rows) {
        Camera()->SetZoom(row[0]);
        EXPECT_FLOAT_EQ(row[1], Camera()->GetZoom()) << row[0];
    }
}

TEST_F(GameCameraTest, ATimedZoomGoesHoldsAndComesBackIgnoringOtherZoomsMeanwhile)
{
    Camera()->SetZoom(1.2f);
    // Target, travel time and hold time. 5.0 is cut to 2.0, and the travel of 0.5 s takes the two
    // frames that follow.
    Camera()->ZoomTo(5.0f, 0.5f, 1.0f);
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(2.0f, Camera()->GetZoom()) << "the target is clamped";
    Camera()->SetZoom(1.0f);
    Camera()->ZoomTo(1.5f, 0.1f, 0.1f);
    Frames(3, 0.25);
    EXPECT_FLOAT_EQ(2.0f, Camera()->GetZoom()) << "held for 1 s; other zooms are ignored";
    // The fourth quarter second ends the hold of 1 s; the two frames after it are the way back to
    // 1.2.
    Frames(1, 0.25);
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(1.2f, Camera()->GetZoom()) << "back where it was after the same 0.5 s";
    Camera()->SetZoom(1.7f);
    EXPECT_FLOAT_EQ(1.2f, Camera()->GetZoom()) << "the return is still winding up";
    // The zoom has arrived, yet one more frame has to pass before SetZoom is accepted again.
    Frames(1, 0.25);
    Camera()->SetZoom(1.7f);
    EXPECT_FLOAT_EQ(1.7f, Camera()->GetZoom());
}

TEST_F(GameCameraTest, TheViewIsClampedToTheMapNarrowMapsShiftRightLowMapsStayAtTheTop)
{
    struct Row {
        int width, height;
        float x, y;
        float zoom;
        double offsetX, offsetY;
    };
    // The screen is 800 x 480.
    const Row rows[] = {
        {4000, 2000, 1000, 1000, 1.0f, -600, -760},   {4000, 2000, 100, 100, 1.0f, 0, 0},
        {4000, 2000, 3990, 1990, 1.0f, -3200, -1520}, {600, 2000, 300, 1000, 1.0f, 200, -760},
        {4000, 300, 1000, 150, 1.0f, -600, 0},        {4000, 2000, 1000, 1000, 2.0f, -1600, -1760},
    };
    // The offset is half the screen minus the position times the zoom: 400 - 1000 = -600, and at
    // zoom 2, 400 - 2000 = -1600. It stops at the map's edge, 800 - 4000 = -3200. A map 600 wide
    // is moved right by the spare 200, and one lower than the screen stays at 0.
    for (const Row& row : rows) {
        Camera()->SetWorld(row.width, row.height, row.x, row.y);
        Camera()->SetZoom(row.zoom);
        const Offset offset = Draw();
        EXPECT_DOUBLE_EQ(row.offsetX, offset.x) << row.width << " x " << row.height << " at " << row.x;
        EXPECT_DOUBLE_EQ(row.offsetY, offset.y) << row.width << " x " << row.height << " at " << row.y;
    }
}

TEST_F(GameCameraTest, TheViewLeftIgnoresTheZoom)
{
    // The left edge is the position less half the screen: 1000 - 400 = 600 at either zoom, held
    // between 0 and 4000 - 800 = 3200.
    const float rows[][3] = {{1000, 1.0f, 600}, {1000, 2.0f, 600}, {100, 2.0f, 0}, {3900, 1.5f, 3200}};
    for (const auto& row : rows) {
        Camera()->SetWorld(4000, 2000, row[0], 500);
        Camera()->SetZoom(row[1]);
        EXPECT_FLOAT_EQ(row[2], Camera()->GetViewLeft()) << row[0] << " at zoom " << row[1];
    }
}

TEST_F(GameCameraTest, APanEndsOnTheTargetAndFollowingLeadsBySeventyPixels)
{
    testsupport::BattleTestScene scene;
    // The box is given by its corner, so its centre is at 984 + 16 = 1000 and 584 + 16 = 600, the
    // point the camera heads for.
    Box2dBodyData* target = scene.GetWorld()->CreateBoxBody(984, 584, 32, 32, nullptr, 1.0, 0.5, 0.0, true);
    Camera()->SetWorld(4000, 2000, 500, 500);
    for (int mode : {2, 1}) {
        // Back to (500, 500), so that the second mode pans the same distance as the first.
        Camera()->SetWorld(4000, 2000, 500, 500);
        Camera()->SetFollow(mode);
        Camera()->SetTarget(target, 3.0);
        Frames(1, 0.25);
        // Half of the way from 500 to 1000 is 750. The pan takes 0.5 s although 3.0 was passed.
        EXPECT_DOUBLE_EQ(-(750 - 400), Draw().x) << "half way after 0.25 s, whatever the pan time asked";
        Frames(1, 0.25);
        EXPECT_DOUBLE_EQ(-(1000 - 400), Draw().x) << "on the target";
        EXPECT_DOUBLE_EQ(-(600 - 240), Draw().y);
        Frames(1, 0.25);
        // The lead of 70 appears in mode 1 once the pan is over; mode 2 stays centred on the
        // target.
        const double lead = mode == 1 ? 70 : 0;
        EXPECT_DOUBLE_EQ(-(1000 + lead - 400), Draw().x) << "mode " << mode;
    }
    Camera()->SetTarget(nullptr, 0.0);
    Frames(2, 0.25);
    // Mode 1 ran last, so the camera was left at 1000 + 70.
    EXPECT_DOUBLE_EQ(-(1070 - 400), Draw().x) << "no target: the camera stays";
    Camera()->SetTarget(target, 0.0);
    Frames(1, 0.25);
    // Half of the way from 1070 back to 1000 is 1035.
    EXPECT_DOUBLE_EQ(-(1035 - 400), Draw().x) << "the next pan starts where it stood";
}

TEST_F(GameCameraTest, AStrongerRunningAnimatedShakeWinsAndAnImmediateOneIsAlwaysReplaced)
{
    Camera()->SetWorld(4000, 2000, 1000, 1000);
    const Offset still = Draw();
    struct Shake {
        int x, y;
        bool animated;
    };
    struct Row {
        Shake first;
        double after;
        Shake second;
        double x, y;
    };
    // A running animated shake compares its decayed amplitudes; animated shakes move by their x
    // itself and a random y up to theirs.
    const Row rows[] = {
        {{0, 8, true}, 0.0, {0, 6, true}, 0, 8},   {{0, 8, true}, 0.75, {0, 6, true}, 0, 6},
        {{3, 8, true}, 0.75, {0, 6, true}, 1, 4},  {{0, 8, true}, 0.0, {1, 5, false}, 0, 8},
        {{0, 4, true}, 0.0, {1, 5, false}, 1, 5},  {{0, 8, false}, 0.0, {0, 6, true}, 0, 6},
        {{0, 8, false}, 0.0, {2, 2, false}, 2, 2},
    };
    // An animated 8 fades to 4 after half of its 1.5 s and gives way to a new 6. A running 3 and 8
    // are then down to 1 and 4, and stay because the 1 beats the newcomer's x of 0: being stronger
    // in one direction is enough.
    for (const Row& row : rows) {
        Camera()->Shake(row.first.x, row.first.y, 1.5, row.first.animated);
        m_clock.Frame(row.after);
        Camera()->Update();
        Camera()->Shake(row.second.x, row.second.y, 1.5, row.second.animated);
        const Offset shaken = DrawShaken();
        EXPECT_NEAR(row.x, std::fabs(shaken.x - still.x), 1e-9) << row.first.y << " then " << row.second.y;
        EXPECT_NEAR(row.y, std::fabs(shaken.y - still.y), 1e-9) << row.first.y << " then " << row.second.y;
        // Two seconds outlast any shake of 1.5 s, so the next row starts from rest.
        m_clock.Frame(2.0);
        Camera()->Update();
    }
}

TEST_F(GameCameraTest, AnAnimatedShakeAlternatesVerticallyAndFadesBelowAPixel)
{
    Camera()->SetWorld(4000, 2000, 1000, 1000);
    const Offset still = Draw();
    Camera()->Shake(0, 6, 1.5, true);
    const Offset first = DrawShaken();
    // No Update lies between the two draws, so the sign changes with each draw and not with each
    // frame.
    const Offset second = DrawShaken();
    EXPECT_EQ(still.x, first.x);
    EXPECT_DOUBLE_EQ(6.0, std::fabs(first.y - still.y));
    EXPECT_DOUBLE_EQ(-(first.y - still.y), second.y - still.y) << "the sign alternates";
    // After 1.3 of 1.5 s the amplitude of 6 is down to 0.8, which no longer moves the view by a
    // whole pixel.
    Frames(1, 1.3);
    EXPECT_EQ(still.y, DrawShaken().y) << "less than a pixel left";
    Frames(1, 0.3);
    EXPECT_EQ(still.y, DrawShaken().y) << "ended";
}

} // namespace
