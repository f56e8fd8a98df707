/*
 * Flies a unit by splitting its motion: the physics velocity carries it sideways, while its height
 * comes from the unit's move tween and is written to the body by Execute. With a target in touch
 * the climb stops and a flying attack takes over; otherwise the flyer cruises, then either wraps
 * around the map edge or keeps clear of the opposite base. One state object serves all flyers, so
 * whatever belongs to a single flyer is kept on the unit.
 */
#include "game/units/states/StateMoveFly.h"

#include "engine/scene/Box2dBodyData.h"
#include "game/battle/SceneGame.h"
#include "game/foundation/maps/MapObject.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/attacks/StateAttackDive.h"
#include "game/units/states/attacks/StateAttackDrop.h"
#include "game/units/states/attacks/StateAttackEat.h"
#include "game/units/states/attacks/StateAttackFlyThrow.h"

#include <box2d/box2d.h>

#include <cmath>

namespace {

using StateCommon::kDefenceBattle;
using StateCommon::kDefenceRightEdge;
using StateCommon::kPixelsPerMetre;

constexpr float kClimbSeconds = 0.2f;
// Flyers wrapped around come in this far above their base's unit.
constexpr float kFlightAboveBase = 4.21875f;

const b2Body* BaseBody(const MapObject* base)
{
    return base && base->unit && base->unit->GetBody() ? base->unit->GetBody()->GetBody() : nullptr;
}

// Other attack types have no flying attack here: the flyer stays in this state and hovers, its
// velocity already zeroed by Execute, for as long as it finds a target.
void Attack(UnitCharacter* unit)
{
    switch (unit->GetStats()->attackType) {
    case 1:
        unit->GetFSM()->ChangeState(StateAttackFlyThrow::Instance());
        break;
    case 2:
        unit->GetFSM()->ChangeState(StateAttackDive::Instance());
        break;
    case 4:
        unit->GetFSM()->ChangeState(StateAttackDrop::Instance());
        break;
    case 5:
        unit->GetFSM()->ChangeState(StateAttackEat::Instance());
        break;
    default:
        break;
    }
}

void Cruise(UnitCharacter* unit, b2Body* body, const b2Vec2& place, float y, float height)
{
    // A moveSpeed of 2 with a boost of 0.5 gives 3; a running slow of 0.4 then takes off 1.2 and
    // leaves 1.8, so the slow cuts the boosted part too.
    float speed = unit->GetStats()->moveSpeed * (1.0f + unit->GetSpeedBoost());
    if (unit->GetSlowUntil() > TimeManager::Now())
        speed -= speed * unit->GetSlowFactor();
    if (unit->GetDirection() == 0 || unit->GetDirection() == 2)
        speed = -speed;
    body->SetLinearVelocity(b2Vec2(speed, 0.0f));
    if (y != height)
        unit->GetMoveTween().Start(place.x, y, place.x, height, kClimbSeconds, Tween::kLinear);
}

// Past the far edge the flyer comes back in at the other one; true when it did.
bool WrapAround(UnitCharacter* unit, float* x, float* y)
{
    const StageMapData* map = StageMapData::GetInstance();
    const float width = unit->GetWidth() / static_cast<float>(kPixelsPerMetre);
    const float cut = StateCommon::FlyingHeightCut(unit->GetStats()->id);
    if (unit->IsEnemy()) {
        // An enemy has to be its full width past the left edge before it is moved, and it
        // re-enters a full width beyond the right one, so the jump happens outside the map.
        if (*x >= -width)
            return false;
        *x = (map->GetMapWidth() + unit->GetWidth()) / static_cast<float>(kPixelsPerMetre);
        const b2Body* base = BaseBody(map->GetEnemyBase());
        *y = base ? base->GetPosition().y - kFlightAboveBase - cut : 0.0f;
        return true;
    }
    const SceneGame* battle = unit->GetBattleScene();
    const bool defence = battle && battle->GetBattleMode() == kDefenceBattle;
    const float limit =
        defence ? kDefenceRightEdge : (map->GetMapWidth() + unit->GetWidth()) / static_cast<float>(kPixelsPerMetre);
    if (*x <= limit)
        return false;
    *x = -width;
    const b2Body* base = BaseBody(map->GetPlayerBase());
    *y = base ? base->GetPosition().y - kFlightAboveBase - cut : 0.0f;
    return true;
}

// Ids 9, 11 and 23 keep away from the opposite base's unit.
void KeepDistance(const UnitCharacter* unit, float* x)
{
    const int id = unit->GetId();
    if (id != 9 && id != 11 && id != 23)
        return;
    const float keep = id == 9 ? 120.0f : 40.0f;
    const StageMapData* map = StageMapData::GetInstance();
    const b2Body* base = BaseBody(unit->IsEnemy() ? map->GetPlayerBase() : map->GetEnemyBase());
    if (!base)
        return;
    const float baseX = base->GetPosition().x * static_cast<float>(kPixelsPerMetre);
    // The distance counts on both sides of the base, but the flyer is put back on its own side.
    // With the enemy base at 1000 pixels, an ally of id 11 at 970 goes to 960 and one of id 9 to
    // 880.
    if (std::fabs(base->GetPosition().x - *x) * static_cast<float>(kPixelsPerMetre) >= keep)
        return;
    *x = (unit->IsEnemy() ? baseX + keep : baseX - keep) / static_cast<float>(kPixelsPerMetre);
}

} // namespace

StateMoveFly* StateMoveFly::Instance()
{
    static StateMoveFly instance;
    return &instance;
}

void StateMoveFly::Enter(UnitCharacter* unit)
{
    unit->SetAnimation(1);
}

void StateMoveFly::Execute(UnitCharacter* unit)
{
    b2Body* body = unit->GetPhysicsBody();
    if (!body)
        return;
    const b2Vec2 place = body->GetPosition();
    const float height = StateCommon::FlyingHeightAt(place.x, unit->GetStats()->id, place.y);
    Tween& climb = unit->GetMoveTween();
    float y = climb.GetY();
    climb.Update();
    float x = place.x;
    if (unit->FindTarget()) {
        climb.SetCurrent(place.x, y);
        climb.Stop();
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        Attack(unit);
    } else {
        // While a climb runs, speed and height are not worked out again, so a new slow, boost or
        // target height takes effect up to 0.2 s later.
        if (!climb.IsActive())
            Cruise(unit, body, place, y, height);
        if (!WrapAround(unit, &x, &y))
            KeepDistance(unit, &x);
    }
    // Runs after Attack as well. Writing the tween's height also undoes whatever gravity did to y
    // since the last call.
    body->SetTransform(b2Vec2(x, y), 0.0f);
}

void StateMoveFly::Exit(UnitCharacter* /*unit*/) {}
