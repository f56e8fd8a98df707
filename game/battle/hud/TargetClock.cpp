/*
 * Turns play time and target into phase, font, overlay width and seconds shown, all from one
 * comparison of the two times.
 */
#include "game/battle/hud/TargetClock.h"

#include <algorithm>

TargetClock TargetClock::Measure(int playSeconds, int targetSeconds)
{
    TargetClock clock;
    if (targetSeconds <= 0)
        return clock;
    const double target = targetSeconds;
    const double goal = 1.2 * target;
    const double t = playSeconds;
    if (t < target) {
        clock.phase = kAhead;
        // With target 100, second 50 gives 28 + 14 = 42.
        clock.overlayWidth = kOverlayUnit + kOverlayUnit * (target - t) / target;
        clock.shown = targetSeconds - playSeconds;
    } else if (t < goal) {
        clock.phase = kOver;
        clock.font = kLateFont;
        // With target 100, second 110 gives 28 * 10 / 20 = 14.
        clock.overlayWidth = kOverlayUnit * (goal - t) / (0.2 * target);
        clock.shown = std::max(static_cast<int>(goal - t), 0);
    } else {
        clock.phase = kLate;
        clock.font = kLateFont;
    }
    return clock;
}
