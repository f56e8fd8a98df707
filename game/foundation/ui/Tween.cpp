/*
 * Places a point from the total game time. Start records both ends and the time; Update turns the
 * time passed into a share of the duration, bends it with Ease and sets the point between the
 * ends. Kind 9 goes through Follow instead, which works from the current point.
 */
#include "game/foundation/ui/Tween.h"

#include "engine/platform/system/VtMath.h"
#include "game/foundation/ui/TimeManager.h"

#include <cmath>

namespace {
constexpr int32_t kFollow = 9;
constexpr float kSinglePi = 3.1415927f;
} // namespace

void Tween::Start(float fromX, float fromY, float toX, float toY, float seconds, int32_t easingKind)
{
    StartAt(TimeManager::GetInstance()->GetTotalTime(), fromX, fromY, toX, toY, seconds, easingKind);
}

void Tween::StartAt(double now, float fromX, float fromY, float toX, float toY, float seconds, int32_t easingKind)
{
    start.Set(fromX, fromY);
    current = start;
    end.Set(toX, toY);
    delta.Set(end.x - start.x, end.y - start.y);
    duration = seconds;
    kind = easingKind;
    startTime = now;
    progress = 0.0f;
    active = true;
}

void Tween::Update()
{
    if (!active)
        return;
    // Tested before advancing, so owners see the end point for one update while the tween is still
    // active.
    if (progress >= 1.0f) {
        active = false;
        return;
    }
    AdvanceTo(TimeManager::GetInstance()->GetTotalTime());
}

bool Tween::AdvanceTo(double now)
{
    float p = LinearProgress(now);
    const bool ended = p >= 1.0f;
    if (ended) {
        current = end;
        p = 1.0f;
    }
    // Kind 9 leaves progress at 0, so the check in Update does not stop it and Follow clears
    // active itself.
    if (kind == kFollow) {
        Follow(p);
        return ended;
    }
    progress = Ease(kind, p);
    current.Set(start.x + delta.x * progress, start.y + delta.y * progress);
    return ended;
}

// The start stays, so the point can jump: a linear tween from 0 to 100, halfway at 50, stands at
// 100 once its end becomes 200.
void Tween::Retarget(double x, double y)
{
    end.Set(x, y);
    delta.Set(end.x - start.x, end.y - start.y);
}

float Tween::LinearProgress(double now) const
{
    // A zero-length tween ends at once, even on a paused clock.
    if (!(duration > 0.0))
        return 1.0f;
    return static_cast<float>((now - startTime) / duration);
}

void Tween::Follow(float p)
{
    current.x += (delta.x - current.x) * p;
    current.y += (delta.y - current.y) * p;
    if (p >= 1.0f)
        active = false;
}

// At p 0.5, kinds 2, 3 and 4 give 0.25, 0.125 and 0.0625, while kind 1 gives 0.5.
float Tween::Ease(int32_t easingKind, float p)
{
    switch (easingKind) {
    case 1: {
        const float angle = p * kSinglePi;
        return static_cast<float>(1.0 - (1.0 + std::cos(static_cast<double>(angle))) / 2.0);
    }
    case 2:
        return p * p;
    case 3:
        return p * p * p;
    case 4:
        return p * p * p * p;
    case 7:
        return static_cast<float>(VtMath::GetInstance()->Sin(90.0 * p));
    default:
        return p;
    }
}
