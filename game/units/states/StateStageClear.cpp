/*
 * Makes the living ground units hop on the spot, facing left or right at random. Enter cuts their
 * fixtures off from everything but the ground, and Execute starts a hop when the unit is grounded
 * and the interval has passed. Allied flyers are handed on to StateMoveFly instead. Exit does not
 * put the collision filters back, so they outlast this state.
 */
#include "game/units/states/StateStageClear.h"

#include "engine/platform/system/VtRand.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/StateMoveFly.h"

#include <box2d/box2d.h>

namespace {

constexpr double kHopInterval = 0.45;
constexpr float kHopImpulse = 8.5f;

// The first contact of the body decides: grounded when one of its fixtures is ground.
bool IsGrounded(const b2Body* body)
{
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (fixture->IsSensor())
            continue;
        const b2ContactEdge* edge = body->GetContactList();
        const b2Contact* contact = edge ? edge->contact : nullptr;
        if (!contact)
            continue;
        const b2Fixture* a = contact->GetFixtureA();
        const b2Fixture* b = contact->GetFixtureB();
        if (!a || !b)
            return false;
        // Either fixture of a contact may be the ground, so the categories of both are joined
        // before the test.
        if ((a->GetFilterData().categoryBits | b->GetFilterData().categoryBits) & UNIT_KIND_GROUND)
            return true;
    }
    return false;
}

} // namespace

StateStageClear* StateStageClear::Instance()
{
    static StateStageClear instance;
    return &instance;
}

void StateStageClear::Enter(UnitCharacter* unit)
{
    unit->SetAnimation(1);
    b2Body* body = unit->GetPhysicsBody();
    if (!body)
        return;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        b2Filter filter = fixture->GetFilterData();
        // Sensors lose category and mask and so meet nothing. Solid fixtures keep their category
        // but meet only ground, so units pass through one another and still stand on the terrain.
        if (fixture->IsSensor())
            filter.categoryBits = 0;
        filter.maskBits = fixture->IsSensor() ? 0 : UNIT_KIND_GROUND;
        fixture->SetFilterData(filter);
    }
    body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    unit->SaveBodyPlace();
}

void StateStageClear::Execute(UnitCharacter* unit)
{
    if (!unit->IsAlive())
        return;
    if (unit->GetKind() & UNIT_KIND_ALLY_FLYER) {
        unit->GetFSM()->ChangeState(StateMoveFly::Instance());
        return;
    }
    b2Body* body = unit->GetPhysicsBody();
    if (!body)
        return;
    // Turns the body back to angle 0, so that landing on a slope does not tip the unit over.
    body->SetTransform(body->GetPosition(), 0.0f);
    if (TimeManager::Now() - unit->GetAnimationStart() < kHopInterval || !IsGrounded(body))
        return;
    // Cleared first so that each hop starts at the same 8.5 m/s upwards; the mass in the impulse
    // cancels out.
    body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    body->ApplyLinearImpulse(b2Vec2(0.0f, -kHopImpulse * body->GetMass()), body->GetPosition(), true);
    unit->SetDirection(VtRand_Next() % 2 != 0 ? 1 : 0);
    unit->SetAnimationStart(0.0);
}

void StateStageClear::Exit(UnitCharacter* /*unit*/) {}
