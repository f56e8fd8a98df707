#pragma once
// One short animation played on a physics unit: which sprite set and animation, the flip,
// and when it started on the game clock.

struct UnitEffect {
    int spriteId = 0;
    int animation = 0;
    int flip = 0;
    double startTime = 0.0;
};
