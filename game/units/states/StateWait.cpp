/*
 * Puts a unit just above its own side's base, then holds it until the stored start time has passed
 * and StateReady takes over. Enter does the placing and sets the time; Execute only watches the
 * clock.
 */
#include "game/units/states/StateWait.h"

#include "engine/scene/Box2dBodyData.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/StateReady.h"

#include <box2d/box2d.h>

namespace {

constexpr double kStandAfter = 1.0;
constexpr float kAboveBase = 1.0f;

} // namespace

StateWait* StateWait::Instance()
{
    static StateWait instance;
    return &instance;
}

void StateWait::Enter(UnitCharacter* unit)
{
    unit->SetAnimation(1);
    unit->SetAnimationStart(kStandAfter);
    const Terrain* terrain = StateCommon::TerrainOf(unit);
    const UnitBasic* base = nullptr;
    if (terrain)
        base = unit->IsEnemy() ? terrain->GetEnemyBaseUnit() : terrain->GetPlayerBaseUnit();
    const b2Body* baseBody = base && base->GetBody() ? base->GetBody()->GetBody() : nullptr;
    b2Body* body = unit->GetPhysicsBody();
    // Without a terrain, a base body or a body of its own the unit has no place to stand. It is
    // marked not alive, which also keeps Execute from changing state.
    if (!baseBody || !body) {
        unit->SetAlive(false);
        return;
    }
    // Smaller y is higher: a base at y 9 puts the unit at y 8, upright.
    body->SetTransform(b2Vec2(baseBody->GetPosition().x, baseBody->GetPosition().y - kAboveBase), 0.0f);
}

void StateWait::Execute(UnitCharacter* unit)
{
    if (unit->IsAlive() && TimeManager::Now() > unit->GetAnimationStart())
        unit->GetFSM()->ChangeState(StateReady::Instance());
}

void StateWait::Exit(UnitCharacter* /*unit*/) {}
