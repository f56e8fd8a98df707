/*
 * Checks how a tween moves its point over game time: easing by kind, the end, restart, stop,
 * pause, zero duration and a changed target. A FrameClock moves time on by a given number of
 * seconds and the tween takes it in at its next Update, so most cases go Start, Frame, Update and
 * then read current. Pausing TimeManager keeps that time from reaching the tween although frames
 * still run.
 */
#include "game/foundation/ui/Tween.h"

#include "game/foundation/ui/TimeManager.h"
#include "tests/support/app/FrameClock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs a 1-second tween from 0 to 100 for half its time and returns the eased x.
double HalfwayValue(int kind)
{
    testsupport::FrameClock frames;
    Tween tween;
    tween.Start(0.0f, 0.0f, 100.0f, 0.0f, 1.0f, kind);
    frames.Frame(0.5);
    tween.Update();
    return tween.current.x / 100.0;
}

} // namespace

TEST(Tween, EasingAtHalfway)
{
    struct Case {
        int kind;
        double expected;
    };
    // Half the time gives 0.5 to the powers 1 to 4 for kinds 1 to 4, and about 0.7071 for kind 7.
    // The other kinds listed, 42 among them, give 0.5 like kind 1.
    const Case cases[] = {{1, 0.5}, {2, 0.25}, {3, 0.125}, {4, 0.0625}, {7, std::sqrt(0.5)},
                          {0, 0.5}, {5, 0.5},  {6, 0.5},   {8, 0.5},    {42, 0.5}};
    for (const Case& c : cases)
        EXPECT_NEAR(HalfwayValue(c.kind), c.expected, 1e-5) << "kind " << c.kind;
}

TEST(Tween, StaysActiveForExactlyOneUpdateAfterTheEnd)
{
    testsupport::FrameClock frames;
    Tween tween;
    tween.Start(10.0f, 20.0f, 30.0f, -20.0f, 1.0f, 1);
    frames.Frame(0.5);
    tween.Update();
    EXPECT_TRUE(tween.IsActive());

    // 0.5 + 0.75 = 1.25 seconds is past the end. The point stops at x = 30 instead of running on
    // to 35, and the tween still counts as active so that a caller can see the end point.
    frames.Frame(0.75);
    tween.Update();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(tween.current, VtPoint::Make(30.0, -20.0));
    EXPECT_FLOAT_EQ(tween.GetValue(), 30.0f);

    frames.Frame(0.1);
    tween.Update();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tween.current, VtPoint::Make(30.0, -20.0));
}

TEST(Tween, RestartForgetsTheOldEnd)
{
    testsupport::FrameClock frames;
    Tween tween;
    tween.Start(0.0f, 0.0f, 10.0f, 10.0f, 1.0f, 0);
    frames.Frame(0.5);
    tween.Update();

    tween.Start(5.0f, 5.0f, -5.0f, -5.0f, 1.0f, 0);
    EXPECT_EQ(tween.current, VtPoint::Make(5.0, 5.0));
    EXPECT_EQ(tween.GetEnd(), VtPoint::Make(-5.0, -5.0));
    frames.Frame(1.0);
    tween.Update();
    EXPECT_EQ(tween.current, VtPoint::Make(-5.0, -5.0));
}

TEST(Tween, StopFreezesThePoint)
{
    testsupport::FrameClock frames;
    Tween tween;
    tween.Start(0.0f, 0.0f, 8.0f, 0.0f, 1.0f, 0);
    frames.Frame(0.25);
    tween.Update();
    tween.Stop();
    // A quarter of 8 is 2. Had the tween run on, 0.75 seconds would have put x at 6.
    frames.Frame(0.5);
    tween.Update();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tween.current, VtPoint::Make(2.0, 0.0));
}

TEST(Tween, PausedGameClockHoldsTheTweenStill)
{
    testsupport::FrameClock frames;
    Tween tween;
    tween.Start(3.0f, 4.0f, 50.0f, 60.0f, 0.5f, 0);
    TimeManager::GetInstance()->Pause();
    // Ten frames of 0.25 make 2.5 seconds, five times the duration, and none of it may count.
    for (int i = 0; i < 10; ++i) {
        frames.Frame(0.25);
        tween.Update();
    }
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(tween.current, VtPoint::Make(3.0, 4.0));

    TimeManager::GetInstance()->Resume();
    // Half of the 0.5 seconds: 3 + 47 / 2 = 26.5 and 4 + 56 / 2 = 32.
    frames.Frame(0.25);
    tween.Update();
    EXPECT_EQ(tween.current, VtPoint::Make(26.5, 32.0));
}

TEST(Tween, ZeroDurationOnAPausedClockReachesTheEnd)
{
    for (int kind : {0, 1, 7, 9}) {
        testsupport::FrameClock frames;
        TimeManager::GetInstance()->Pause();
        Tween tween;
        tween.Start(0.0f, 0.0f, 7.0f, 3.0f, 0.0f, kind);
        // No time has passed and the duration is 0, so elapsed over duration would be 0 / 0, a NaN
        // that would spread into the point.
        tween.Update();
        EXPECT_EQ(tween.current, VtPoint::Make(7.0, 3.0)) << "kind " << kind;
        EXPECT_FALSE(std::isnan(tween.progress)) << "kind " << kind;
        tween.Update();
        EXPECT_FALSE(tween.IsActive()) << "kind " << kind;
    }
}

TEST(Tween, FollowClosesInOnTheEnd)
{
    testsupport::FrameClock frames;
    Tween tween;
    tween.Start(0.0f, 0.0f, 100.0f, -40.0f, 1.0f, 9);
    // The real starting distance is about 107.7, so the first step must close in by more than 7.7.
    double lastDistance = 100.0;
    for (int i = 0; i < 3; ++i) {
        frames.Frame(0.25);
        tween.Update();
        const double distance = std::hypot(100.0 - tween.current.x, -40.0 - tween.current.y);
        EXPECT_LT(distance, lastDistance);
        lastDistance = distance;
    }
    EXPECT_TRUE(tween.IsActive());
    // Kind 9 goes inactive in the same update that reaches the end, while kind 1 above stays
    // active for one more.
    frames.Frame(0.25);
    tween.Update();
    EXPECT_EQ(tween.current, VtPoint::Make(100.0, -40.0));
    EXPECT_FALSE(tween.IsActive());
}

TEST(Tween, RetargetKeepsTheClockAndMovesTheEnd)
{
    testsupport::FrameClock frames;
    Tween tween;
    tween.Start(10.0f, 0.0f, 110.0f, 0.0f, 1.0f, 0);
    frames.Frame(0.5);
    tween.Update();
    EXPECT_FLOAT_EQ(60.0f, tween.GetX());

    // The first start point is kept, not the point reached. At 0.75 the way from (10, 0) to (10,
    // 200) gives (10, 150), so x goes from 60 straight back to 10.
    tween.Retarget(10.0, 200.0);
    frames.Frame(0.25);
    tween.Update();
    EXPECT_FLOAT_EQ(10.0f, tween.GetX());
    EXPECT_FLOAT_EQ(150.0f, tween.GetY());
    frames.Frame(0.25);
    tween.Update();
    EXPECT_EQ(tween.current, VtPoint::Make(10.0, 200.0));
}

TEST(Tween, SetCurrentPlacesThePointWithoutStarting)
{
    Tween tween;
    tween.SetCurrent(0.0, 1.0);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FLOAT_EQ(0.0f, tween.GetX());
    EXPECT_FLOAT_EQ(1.0f, tween.GetY());
    tween.Update();
    EXPECT_EQ(tween.current, VtPoint::Make(0.0, 1.0));
}
