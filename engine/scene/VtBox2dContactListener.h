#pragma once
// Routes Box2D's contact events to the units owning the two bodies: solid with solid tells
// both owners, a sensor tells only its owner (and keeps its touching list), two sensors
// only update the records.

#include <box2d/b2_world_callbacks.h>

class Box2dWorld;

class VtBox2dContactListener : public b2ContactListener {
  public:
    explicit VtBox2dContactListener(Box2dWorld* world) : m_world(world) {}

    void BeginContact(b2Contact* contact) override { Dispatch(contact, true); }
    void EndContact(b2Contact* contact) override { Dispatch(contact, false); }
    void PreSolve(b2Contact* /*contact*/, const b2Manifold* /*oldManifold*/) override {}
    void PostSolve(b2Contact* /*contact*/, const b2ContactImpulse* /*impulse*/) override {}

  private:
    void Dispatch(b2Contact* contact, bool touching);

    // The wrapper that owns this listener; dispatching needs only the bodies' owners.
    [[maybe_unused]] Box2dWorld* m_world;
};
