/*
 * Gives the body one impulse and then lets the unit's knock-back tween decide how far and how long
 * it goes. That tween must be started before this state is entered: it is only updated here, and
 * an inactive one ends the push on the first update.
 */
#include "game/units/states/reactions/StateKnuckback.h"

#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateCommon.h"

#include <box2d/box2d.h>

namespace {

constexpr float kPush = 10.0f;

// An enemy flyer stays upright at its place.
void KeepFlyerUpright(UnitCharacter* unit, b2Body* body)
{
    if (unit->GetKind() & UNIT_KIND_ENEMY_FLYER)
        body->SetTransform(body->GetPosition(), 0.0f);
}

} // namespace

StateKnuckback* StateKnuckback::Instance()
{
    static StateKnuckback instance;
    return &instance;
}

void StateKnuckback::Enter(UnitCharacter* unit)
{
    unit->SetKnockbackPending(false);
    unit->SetAnimation(0);
    b2Body* body = unit->GetPhysicsBody();
    if (!body)
        return;
    body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    // Scaled by mass so that all units gain the same speed: a mass of 3 gets an impulse of 30,
    // which adds 10.
    body->ApplyLinearImpulse(b2Vec2(kPush * body->GetMass(), 0.0f), body->GetPosition(), true);
}

void StateKnuckback::Execute(UnitCharacter* unit)
{
    b2Body* body = unit->GetPhysicsBody();
    if (!unit->IsAlive() || !body)
        return;
    Tween& push = unit->GetKnockbackTween();
    push.Update();
    if (push.IsActive()) {
        // Only the movement ends at the limit; the unit waits there until the tween runs out.
        if (body->GetPosition().x > push.GetX())
            body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    } else {
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        State<UnitCharacter>* previous = unit->GetFSM()->GetPreviousState();
        // Going back to this same state would start another push, so that case, like having no
        // previous state, uses the shared return.
        if (previous && previous != this)
            unit->GetFSM()->ChangeState(previous);
        else
            StateCommon::ReturnHome(unit);
    }
    KeepFlyerUpright(unit, body);
}

void StateKnuckback::Exit(UnitCharacter* /*unit*/) {}
