#pragma once
// What the battle clock shows against a stage's target clear time: the seconds left to the
// target with a full overlay shrinking to half, then the seconds left to 1.2 times the
// target in the late font with the overlay shrinking to nothing, then 0.

struct TargetClock {
    enum Phase { kHidden = 0, kAhead = 1, kOver = 2, kLate = 3 };

    static constexpr int kAheadFont = 1;
    static constexpr int kLateFont = 4;
    static constexpr double kOverlayUnit = 28.0;

    // A target of 0 seconds or less hides the clock.
    static TargetClock Measure(int playSeconds, int targetSeconds);

    Phase phase = kHidden;
    int font = kAheadFont;
    // Width of the overlay's clip, 0 for none.
    double overlayWidth = 0.0;
    // Whole seconds shown.
    int shown = 0;
};
