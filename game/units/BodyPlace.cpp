/*
 * Reads a unit's position in Box2D metres; a missing wrapper or a missing body inside it leads to
 * the pixel fallback.
 */
#include "game/units/BodyPlace.h"

#include "engine/scene/Box2dBodyData.h"
#include "game/units/PhysicsScale.h"
#include "game/units/UnitBasic.h"

#include <box2d/box2d.h>

namespace {

} // namespace

VtPoint BodyPlace(const UnitBasic* unit)
{
    const b2Body* body = unit->GetBody() ? unit->GetBody()->GetBody() : nullptr;
    if (body)
        return VtPoint{body->GetPosition().x, body->GetPosition().y};
    // Pixels (320, 64) become (10, 2).
    const VtPoint pixels = unit->GetPosition();
    return VtPoint{pixels.x / kPixelsPerMetre, pixels.y / kPixelsPerMetre};
}
