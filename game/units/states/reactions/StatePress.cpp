/*
 * Pins the unit and drives its height from a repeating rotation tween until the press deadline
 * passes or its health runs out. The deadline and both tweens live on the unit, so Exit has to
 * reset them all.
 */
#include "game/units/states/reactions/StatePress.h"

#include "engine/platform/system/VtMath.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/StateMoveFly.h"
#include "game/units/states/StateMoveWalk.h"

namespace {

constexpr double kPressSeconds = 4.0;

void StartRocking(UnitCharacter* unit)
{
    Tween& rotation = unit->GetRotationTween();
    rotation.Stop();
    // Only y moves, from 0 to 180 in half a second; Execute feeds it to the sine that shapes one
    // pulse.
    rotation.Start(0.0f, 0.0f, 0.0f, 180.0f, 0.5f, 0);
}

} // namespace

StatePress* StatePress::Instance()
{
    static StatePress instance;
    return &instance;
}

void StatePress::Enter(UnitCharacter* unit)
{
    if (unit->GetAnimation() != 0)
        unit->SetAnimation(0);
    unit->SaveBodyPlace();
    unit->SetPressUntil(TimeManager::Now() + kPressSeconds);
    StartRocking(unit);
}

void StatePress::Execute(UnitCharacter* unit)
{
    Tween& rotation = unit->GetRotationTween();
    rotation.Update();
    StateCommon::Pin(unit);
    // Tested before the deadline, so a dead unit never goes back to moving.
    if (unit->GetHp() <= 0) {
        StateCommon::Die(unit);
        return;
    }
    if (!rotation.IsActive())
        StartRocking(unit);
    const double s = VtMath::GetInstance()->Sin(rotation.GetY());
    // Width stays at 1 while the height swings with the sine: 0.2 at s = 0, 0.6 at s = 1.
    unit->GetScaleTween().SetCurrent(1.0, 0.2 + 0.4 * s);
    if (TimeManager::Now() > unit->GetPressUntil()) {
        if (StateCommon::IsFlyer(unit))
            unit->GetFSM()->ChangeState(StateMoveFly::Instance());
        else
            unit->GetFSM()->ChangeState(StateMoveWalk::Instance());
    }
}

void StatePress::Exit(UnitCharacter* unit)
{
    unit->SetPressUntil(0.0);
    Tween& scale = unit->GetScaleTween();
    // Without this reset the unit would stay flattened in its next state, whichever way it left.
    scale.Stop();
    scale.SetCurrent(1.0, 1.0);
    Tween& rotation = unit->GetRotationTween();
    rotation.Stop();
    rotation.SetCurrent(0.0, 0.0);
}
