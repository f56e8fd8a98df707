#pragma once
// A point moving from a start to an end over a duration on the game clock, with an
// easing curve. A plain record: owners embed it, call Update once per frame and read
// `current` directly; a one-dimensional value uses x only. A paused or slowed game
// clock pauses or slows every tween.

#include "engine/platform/system/VtPoint.h"

#include <cstdint>

class Tween {
  public:
    // Easing kinds for Start.
    static constexpr int32_t kLinear = 0;
    static constexpr int32_t kEaseInOut = 1;

    Tween() = default;
    ~Tween() = default;

    // Kinds: 1 cosine ease in-out, 2..4 powers of p, 7 quarter sine, 9 follow; others linear.
    // Restarting a running tween forgets its old end.
    void Start(float fromX, float fromY, float toX, float toY, float seconds, int32_t easingKind);
    // Advances an active tween; stays active for one update after reaching the end.
    void Update();
    bool IsActive() const { return active; }
    // Freezes the current point.
    void Stop() { active = false; }
    VtPoint GetEnd() const { return end; }
    float GetValue() const { return static_cast<float>(current.x); }
    float GetX() const { return static_cast<float>(current.x); }
    float GetY() const { return static_cast<float>(current.y); }
    // Places the current point without starting or stopping the tween.
    void SetCurrent(double x, double y) { current.Set(x, y); }
    // A new end for a running tween; its start, duration, easing and progress stay.
    void Retarget(double x, double y);

    int32_t kind = 0;
    float progress = 0.0f;
    double duration = 0.0;
    double startTime = 0.0;
    bool active = false;
    VtPoint delta;
    VtPoint current;
    VtPoint start;
    VtPoint end;

  protected:
    // Start and step on a given clock reading; AdvanceTo returns true once the end is reached.
    void StartAt(double now, float fromX, float fromY, float toX, float toY, float seconds, int32_t easingKind);
    bool AdvanceTo(double now);

  private:
    static float Ease(int32_t easingKind, float p);
    float LinearProgress(double now) const;
    void Follow(float p);
};
