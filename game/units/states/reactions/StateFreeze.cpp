/*
 * Keeps a slowed unit motionless by stopping its body once and putting it to sleep on each update.
 * Health is tested before the timer, so a unit killed while frozen dies without waiting for the
 * slow to end. Exit wakes the body for the next state.
 */
#include "game/units/states/reactions/StateFreeze.h"

#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/StateCreate.h"

#include <box2d/box2d.h>

StateFreeze* StateFreeze::Instance()
{
    static StateFreeze instance;
    return &instance;
}

void StateFreeze::Enter(UnitCharacter* unit)
{
    if (b2Body* body = unit->GetPhysicsBody())
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    unit->SaveBodyPlace();
}

void StateFreeze::Execute(UnitCharacter* unit)
{
    if (unit->GetHp() <= 0) {
        StateCommon::Die(unit);
        return;
    }
    // Repeated every frame because contacts and impulses can wake a Box2D body.
    if (b2Body* body = unit->GetPhysicsBody())
        body->SetAwake(false);
    // Holds the current animation frame.
    unit->ResetTime(0.0);
    if (TimeManager::Now() > unit->GetSlowUntil())
        unit->GetFSM()->ChangeState(StateCreate::Instance());
}

void StateFreeze::Exit(UnitCharacter* unit)
{
    if (b2Body* body = unit->GetPhysicsBody())
        body->SetAwake(true);
}
