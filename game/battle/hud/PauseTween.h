#pragma once
// A tween of the pause menu: the shared tween's easing and record, timed by the game clock's
// paused time, so it runs while the game clock stands. Unlike the shared tween it turns
// inactive in the update that reaches the end.

#include "game/foundation/ui/Tween.h"

class PauseTween : public Tween {
  public:
    void Start(float fromX, float fromY, float toX, float toY, float seconds, int32_t easingKind);
    void Update();
};
