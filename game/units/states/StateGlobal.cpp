/*
 * Rescues walkers that have fallen below the map: Execute compares the body's height with the
 * map's bottom, moves a fallen unit back above its own side's base and restarts it walking. Flyers
 * and units without a body are left alone.
 */
#include "game/units/states/StateGlobal.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/scene/Box2dBodyData.h"
#include "game/foundation/maps/MapObject.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateMoveWalk.h"

#include <box2d/box2d.h>

namespace {

constexpr float kFallbackY = 5.0f;
constexpr float kAboveBase = 1.0f;

} // namespace

StateGlobal* StateGlobal::Instance()
{
    static StateGlobal instance;
    return &instance;
}

void StateGlobal::Enter(UnitCharacter* /*unit*/) {}

void StateGlobal::Execute(UnitCharacter* unit)
{
    b2Body* body = unit->GetPhysicsBody();
    if (!(unit->GetKind() & UNIT_KIND_WALKERS) || !body)
        return;
    const StageMapData* map = StageMapData::GetInstance();
    const float floor = static_cast<float>(map->GetMapHeight() / 32);
    // With y down, a larger y is lower, so units at or above the bottom edge need no help.
    if (body->GetPosition().y <= floor)
        return;
    // Used when the base has no body: the unit keeps its x and only its height changes.
    b2Vec2 target(body->GetPosition().x, kFallbackY);
    const MapObject* base = unit->IsEnemy() ? map->GetEnemyBase() : map->GetPlayerBase();
    const b2Body* baseBody = base && base->unit && base->unit->GetBody() ? base->unit->GetBody()->GetBody() : nullptr;
    // A base at (3, 12) puts the unit at (3, 11), one metre above the base's position.
    if (baseBody)
        target.Set(baseBody->GetPosition().x, baseBody->GetPosition().y - kAboveBase);
    body->SetTransform(target, 0.0f);
    unit->GetFSM()->ChangeState(StateMoveWalk::Instance());
    VtDebug_Log("UNIT FALL DOWN!!!! [ %s ] : [ %d ]", unit->IsEnemy() ? "ENERMY" : "ARMY", unit->GetId());
}

void StateGlobal::Exit(UnitCharacter* /*unit*/) {}
