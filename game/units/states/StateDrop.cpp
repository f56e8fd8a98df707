/*
 * Lets a dropped enemy sink under a force renewed on each update, until its kind or ground contact
 * picks the next state. Exit then undoes the arrival settings through EndArrival.
 */
#include "game/units/states/StateDrop.h"

#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/StateMoveFly.h"
#include "game/units/states/StateMoveWalk.h"

#include <box2d/box2d.h>

StateDrop* StateDrop::Instance()
{
    static StateDrop instance;
    return &instance;
}

void StateDrop::Enter(UnitCharacter* unit)
{
    const int id = unit->GetId();
    unit->SetAnimation(id >= 20 && id <= 23 ? 1 : 0);
    // A tween left running from an earlier state must not go on steering the unit.
    unit->GetMoveTween().Stop();
}

void StateDrop::Execute(UnitCharacter* unit)
{
    b2Body* body = unit->GetPhysicsBody();
    if (!unit->IsAlive() || !body)
        return;
    if (unit->GetKind() & UNIT_KIND_ENEMY_FLYER) {
        unit->GetFSM()->ChangeState(StateMoveFly::Instance());
    } else if (StateCommon::IsTouchingGround(unit)) {
        unit->GetFSM()->ChangeState(StateMoveWalk::Instance());
        // Returning here keeps a landed walker from getting one more upward push.
        return;
    }
    StateCommon::SinkSlowly(unit);
}

void StateDrop::Exit(UnitCharacter* unit)
{
    StateCommon::EndArrival(unit);
}
