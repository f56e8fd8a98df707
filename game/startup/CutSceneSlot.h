#pragma once
// One of the cut-scene's six animation slots: an animation (or, with -1, a black screen)
// that fades and moves on its own tweens.

#include "game/foundation/ui/Tween.h"

struct CutSceneSlot {
    bool active = false;
    // -1: a black rectangle over the whole screen.
    int animation = -1;
    // Game-clock time the animation starts playing (it holds its first frame before).
    double startTime = 0.0;
    // Current x: the opacity.
    Tween fade;
    // Current point: the position.
    Tween move;
};
