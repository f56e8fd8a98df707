/*
 * Drives the frame timer with a clock under the test's control, so frame lengths are exact and
 * nothing sleeps. The fixture feeds one variable to both the monotonic and the real time source;
 * moving it and then ticking makes a frame. The timer keeps its state between calls, so each test
 * that measures frames initializes it first.
 */
#include "engine/platform/input/VtTimer.h"

#include "port/core/Clock.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class Timer : public ::testing::Test {
  protected:
    Timer()
    {
        port::Clock::SetMonotonicSource([this] { return now; });
        port::Clock::SetRealTimeSource([this] { return now; });
    }
    ~Timer() override
    {
        // The sources capture this fixture, so they must be removed before it is destroyed.
        port::Clock::SetMonotonicSource({});
        port::Clock::SetRealTimeSource({});
    }

    void Frames(int count, double fps)
    {
        for (int i = 0; i < count; ++i) {
            now += 1.0 / fps;
            VtTimer::Tick();
        }
    }

    double now = 5000.0;
};

TEST_F(Timer, FirstDeltaAfterInitializeOrResetIsOneMillisecond)
{
    const std::function<void()> restarts[] = {VtTimer::Initialize, VtTimer::Reset};
    for (const auto& restart : restarts) {
        VtTimer::Initialize();
        Frames(3, 2.0);
        now += 60.0; // a long pause
        restart();
        EXPECT_DOUBLE_EQ(0.001, VtTimer::GetDeltaTime());
        // No time has passed since the restart, yet the delta is still one millisecond, and the
        // long pause before it does not count.
        VtTimer::Tick();
        EXPECT_NEAR(0.001, VtTimer::GetDeltaTime(), 1e-9);
    }
}

TEST_F(Timer, FrameRateIsMeasuredOverOneSecondWindows)
{
    VtTimer::Initialize();
    Frames(29, 30.0);
    // 29 frames at 30 per second last about 0.97 seconds. Until the first window fills, the rate
    // stays at its starting value of 60.
    EXPECT_DOUBLE_EQ(60.0, VtTimer::GetFps()); // the window is not full yet
    Frames(1, 30.0);
    EXPECT_NEAR(30.0, VtTimer::GetFps(), 0.1);
    EXPECT_NEAR(1.0 / 30.0, VtTimer::GetDeltaTime(), 1e-9);

    // 16 frames at 15 per second last about 1.07 seconds, enough to fill the window that began
    // after the last measurement.
    Frames(16, 15.0); // a new window
    EXPECT_NEAR(15.0, VtTimer::GetFps(), 0.1);
}

TEST_F(Timer, CurrentTimeAndLocalDateFollowTheRealClock)
{
    now = 1700000000.25; // 2023-11-14 22:13:20.25 UTC (the tests run with TZ=UTC)
    EXPECT_DOUBLE_EQ(now, VtTimer::GetCurrentTime());
    VtLocalDate date;
    VtTimer::GetLocalDate(&date);
    EXPECT_EQ(2023, date.year);
    EXPECT_EQ(11, date.month);
    EXPECT_EQ(14, date.day);
    EXPECT_EQ(22, date.hour);
    EXPECT_EQ(13, date.minute);
    EXPECT_DOUBLE_EQ(20.25, date.second);
}

} // namespace
