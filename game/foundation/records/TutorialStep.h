#pragma once
// One TUTORIAL element of the tutorial script: what it draws, where, and whether the player
// has done it. Elements that share an INDEX (a pointer and a bubble) make one step on screen.

#include "engine/platform/system/VtPoint.h"
#include "game/foundation/ui/Tween.h"

#include <cstdint>
#include <memory>
#include <string>

struct TutorialStep {
    // Run-time types: 0 sprite hint, 1 speech bubble, 2 pointer, 3 pointer flying in (then 2),
    // 5 touch area only.
    enum Type { kSprite = 0, kBubble = 1, kPointer = 2, kFlyingPointer = 3, kTouchArea = 5 };

    int category = 0;
    int type = kSprite;
    // Animation of the step's sprite set; -1 when absent.
    int animation = -1;
    // 1 << INDEX, 0 for an INDEX outside 0-31: the step's identity in its category.
    uint32_t bit = 0;
    // The stage the step belongs to.
    int world = 0;
    int stage = 0;
    // 0 as given, 1 around the screen centre, 2 y scaled to the screen height.
    int positionMode = 0;
    double x = 0.0;
    double y = 0.0;
    // Where the step was last drawn from; its touch rectangle follows it.
    VtPoint drawOrigin;
    double width = 0.0;
    double height = 0.0;
    int angle = 0;
    bool done = false;
    // File name of the sprite set, looked up at every draw.
    std::string spriteName;
    // Key into the script's text table.
    std::string textKey;
    // A speech bubble's entry: 0 slide in, 1 pop, 2 and 3 shown.
    int phase = 0;
    // The running fly-in or bubble animation.
    std::unique_ptr<Tween> tween;
};
