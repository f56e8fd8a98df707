/*
 * Starts and advances a tween on the clock's paused time; both calls must read that same time for
 * the progress to fit.
 */
#include "game/battle/hud/PauseTween.h"

#include "game/foundation/ui/TimeManager.h"

void PauseTween::Start(float fromX, float fromY, float toX, float toY, float seconds, int32_t easingKind)
{
    StartAt(TimeManager::GetInstance()->GetPausedTime(), fromX, fromY, toX, toY, seconds, easingKind);
}

void PauseTween::Update()
{
    if (active && AdvanceTo(TimeManager::GetInstance()->GetPausedTime()))
        active = false;
}
