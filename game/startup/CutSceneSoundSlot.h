#pragma once
// A sound the cut-scene plays later.

struct CutSceneSoundSlot {
    bool active = false;
    int sound = 0;
    // Game-clock time it plays.
    double playTime = 0.0;
};
