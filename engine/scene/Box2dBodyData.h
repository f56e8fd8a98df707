#pragma once
// The record the physics world keeps for every body it makes: the body, its owner and the
// last contact event. The world's list holds it by value; the body's user data and the
// creating calls give the address of the list's copy, which stays put until it is removed.

#include "engine/platform/system/VtPoint.h"

#include <cstdint>

class Box2dWorld;
class UnitBox2dObject;
class b2Body;
class b2Fixture;

class Box2dBodyData {
  public:
    b2Body* GetBody() const { return body; }
    UnitBox2dObject* GetOwner() const { return owner; }
    void SetOwner(UnitBox2dObject* newOwner) { owner = newOwner; }
    // The body's world centre in pixels; (0, 0) once the body is destroyed.
    VtPoint GetPosition() const;
    void DestroyBody();
    // Removes the record from its world; the record is freed.
    void Remove();

    int32_t kind;
    b2Body* body;
    UnitBox2dObject* owner;
    bool touching;
    b2Body* otherBody;
    b2Fixture* otherFixture;
    Box2dWorld* world;
};
