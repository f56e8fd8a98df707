/*
 * Turns one Box2D contact into updates for both bodies. Dispatch first writes the contact into
 * each body's record, then reports to the owners depending on which fixtures are sensors. Bodies
 * without a record, or records without an owner, are passed over.
 */
#include "engine/scene/VtBox2dContactListener.h"

#include "engine/scene/Box2dBodyData.h"
#include "game/units/UnitBox2dObject.h"

#include <box2d/box2d.h>

namespace {

Box2dBodyData* RecordOf(b2Fixture* fixture)
{
    return reinterpret_cast<Box2dBodyData*>(fixture->GetBody()->GetUserData().pointer);
}

UnitBox2dObject* OwnerOf(const Box2dBodyData* record)
{
    return record ? record->owner : nullptr;
}

void Note(Box2dBodyData* record, bool touching, b2Fixture* other)
{
    if (!record)
        return;
    // The record holds only the latest event: a later contact overwrites it, and an end event
    // leaves the departed body and fixture in place with touching false.
    record->touching = touching;
    record->otherBody = other->GetBody();
    record->otherFixture = other;
}

void TellSensorOwner(UnitBox2dObject* sensorOwner, UnitBox2dObject* other, bool touching)
{
    if (!sensorOwner)
        return;
    if (other) {
        if (touching)
            sensorOwner->AddTouchingUnit(other);
        else
            sensorOwner->RemoveTouchingUnit(other);
    }
    // Sent even when the other body has no owner, in which case other is null and the touching
    // list is unchanged.
    sensorOwner->OnContact(other, touching, true);
}

} // namespace

void VtBox2dContactListener::Dispatch(b2Contact* contact, bool touching)
{
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    Box2dBodyData* recordA = RecordOf(fixtureA);
    Box2dBodyData* recordB = RecordOf(fixtureB);
    Note(recordA, touching, fixtureB);
    Note(recordB, touching, fixtureA);

    UnitBox2dObject* ownerA = OwnerOf(recordA);
    UnitBox2dObject* ownerB = OwnerOf(recordB);
    const bool sensorA = fixtureA->IsSensor();
    const bool sensorB = fixtureB->IsSensor();
    // Exactly one sensor here; the branch below needs two solids, so a pair of sensors reaches
    // neither.
    if (sensorA != sensorB) {
        if (sensorA)
            TellSensorOwner(ownerA, ownerB, touching);
        else
            TellSensorOwner(ownerB, ownerA, touching);
    } else if (!sensorA) {
        if (ownerA)
            ownerA->OnContact(ownerB, touching, false);
        if (ownerB)
            ownerB->OnContact(ownerA, touching, false);
    }
}
