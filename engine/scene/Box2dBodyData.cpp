/*
 * Passes a record's destroy and remove calls to the world that listed it, and converts the body's
 * centre from metres to pixels.
 */
#include "engine/scene/Box2dBodyData.h"

#include "engine/scene/Box2dWorld.h"

#include <box2d/box2d.h>

VtPoint Box2dBodyData::GetPosition() const
{
    if (!body)
        return VtPoint{};
    const b2Vec2 centre = body->GetWorldCenter();
    return world->PointToPixels(VtPoint{centre.x, centre.y});
}

void Box2dBodyData::DestroyBody()
{
    world->DestroyBody(this);
}

void Box2dBodyData::Remove()
{
    world->RemoveBody(this);
}
