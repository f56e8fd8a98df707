/*
 * Steps the engine clock by known amounts and checks what TimeManager makes of them: a scaled
 * step, a running total, a pause counter and an eased time scale. The current scale is not read
 * directly but derived from the ratio of the two steps, which costs one more frame. The tests
 * share one TimeManager, so cases that change the scale inside a loop set it back to 1 before the
 * next.
 */
#include "game/foundation/ui/TimeManager.h"

#include "engine/platform/input/VtTimer.h"
#include "port/core/Clock.h"
#include "tests/support/app/FrameClock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kStep = 0.01;

TimeManager* Clock()
{
    return TimeManager::GetInstance();
}

// The current scale, seen as the last frame step over the engine step.
double ScaleAfterFrame(testsupport::FrameClock& frames)
{
    // This frame counts towards a running animation, so callers run one frame fewer before it. Its
    // step must not be 0, as it becomes the divisor.
    frames.Frame(kStep);
    return Clock()->GetDeltaTime() / VtTimer::GetDeltaTime();
}

} // namespace

TEST(TimeManager, TicksAtScaleOneSumTheEngineSteps)
{
    testsupport::FrameClock frames;
    // The long step of 0.5 s has to come through whole, without being capped.
    const double steps[] = {0.016, 0.02, 0.033, 0.5, 0.001};
    double sum = 0.0;
    for (double step : steps) {
        frames.Frame(step);
        sum += step;
        EXPECT_NEAR(Clock()->GetDeltaTime(), step, 1e-9);
    }
    EXPECT_NEAR(Clock()->GetTotalTime(), sum, 1e-9);
}

TEST(TimeManager, PauseHoldsTheTotalAndCountsThePause)
{
    testsupport::FrameClock frames;
    // Quarters and halves are exact in binary, so the sums can be compared strictly: 3 * 0.25 =
    // 0.75 running, then 4 * 0.5 = 2.0 paused.
    frames.Frames(3, 0.25);
    Clock()->Pause();
    frames.Frames(4, 0.5);

    EXPECT_FALSE(Clock()->IsRunning());
    EXPECT_DOUBLE_EQ(Clock()->GetTotalTime(), 0.75);
    EXPECT_DOUBLE_EQ(Clock()->GetDeltaTime(), 0.0);
    EXPECT_DOUBLE_EQ(Clock()->GetPausedTime(), 2.0);

    Clock()->Resume();
    EXPECT_DOUBLE_EQ(Clock()->GetPausedTime(), 0.0);
    frames.Frame(0.25);
    EXPECT_DOUBLE_EQ(Clock()->GetTotalTime(), 1.0);
    EXPECT_DOUBLE_EQ(Clock()->GetPausedTime(), 0.0);
}

TEST(TimeManager, ScaleEasesToTheTargetByKind)
{
    struct Case {
        int kind;
        double atQuarterSecond;
    };
    // Half-way through, kind 0 has covered sin(45°), about 71 % of the way, and stands at 0.434.
    // Kind 1 has covered about 29 % and stands at 0.766, and kind 5 is expected to give the same
    // value.
    const Case cases[] = {{0, 1.0 - 0.8 * std::sin(M_PI / 4)}, {1, 1.0 - 0.8 * (1.0 - std::cos(M_PI / 4))}, {5, 0.766}};
    for (const Case& c : cases) {
        testsupport::FrameClock frames;
        Clock()->StartTimeScale(1.0f, 0.2f, 0.5, c.kind);
        // 24 frames plus the one in ScaleAfterFrame make 0.25 s, half of the duration.
        frames.Frames(24, kStep);
        EXPECT_NEAR(ScaleAfterFrame(frames), c.atQuarterSecond, 2e-3) << "kind " << c.kind;
        frames.Frames(30, kStep);
        EXPECT_FLOAT_EQ(static_cast<float>(ScaleAfterFrame(frames)), 0.2f) << "kind " << c.kind;
        // A duration of 0 puts the scale back to 1 at once for the next case.
        Clock()->StartTimeScale(0.2f, 1.0f, 0.0, 0);
    }
}

TEST(TimeManager, SecondStartDuringAnAnimationIsIgnored)
{
    testsupport::FrameClock frames;
    Clock()->StartTimeScale(1.0f, 0.2f, 0.5, 0);
    frames.Frames(10, kStep);
    Clock()->StartTimeScale(1.0f, 3.0f, 0.1, 1);
    // Well past the end of both animations, so a target of 3 would show if the second start had
    // been accepted or queued.
    frames.Frames(60, kStep);
    EXPECT_FLOAT_EQ(static_cast<float>(ScaleAfterFrame(frames)), 0.2f);
}

TEST(TimeManager, ZeroOrNegativeScalesAreIgnored)
{
    const float scales[][2] = {{0.0f, 0.5f}, {-1.0f, 0.5f}, {1.0f, 0.0f}, {1.0f, -2.0f}};
    for (const auto& pair : scales) {
        testsupport::FrameClock frames;
        Clock()->StartTimeScale(pair[0], pair[1], 0.1, 0);
        // 0.2 s is twice the duration, so an accepted animation would have reached its target.
        frames.Frames(20, kStep);
        EXPECT_DOUBLE_EQ(ScaleAfterFrame(frames), 1.0) << pair[0] << " -> " << pair[1];
    }
}

TEST(TimeManager, ZeroDurationSetsTheTargetAtOnceWithoutNaN)
{
    // 1e-60 is positive but far below one frame, and NaN fails every comparison, so a check for
    // `<= 0` alone would catch neither.
    const double durations[] = {0.0, -1.0, 1e-60, std::nan("")};
    for (double duration : durations) {
        testsupport::FrameClock frames;
        Clock()->StartTimeScale(1.0f, 0.5f, duration, 1);
        EXPECT_DOUBLE_EQ(ScaleAfterFrame(frames), 0.5) << duration;
        // A single NaN step would stay in the total for good.
        EXPECT_TRUE(std::isfinite(Clock()->GetTotalTime())) << duration;
        // No animation was left running: a new one starts.
        Clock()->StartTimeScale(0.5f, 1.0f, 0.0, 0);
        EXPECT_DOUBLE_EQ(ScaleAfterFrame(frames), 1.0) << duration;
    }
}

TEST(TimeManager, WallClockIsTheRealClockWhateverTheGameClockDoes)
{
    port::Clock::SetRealTimeSource([] { return 1700000000.25; });
    testsupport::FrameClock frames;
    Clock()->StartTimeScale(1.0f, 0.5f, 0.0, 0);
    frames.Frames(3, 0.5);
    Clock()->Pause();
    frames.Frame(2.0);
    EXPECT_DOUBLE_EQ(Clock()->GetWallClock(), 1700000000.25);
    // Removes the fixed source, which would otherwise stay set for later tests in the process.
    port::Clock::SetRealTimeSource({});
}
