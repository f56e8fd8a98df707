/*
 * Turns a steep downhill into a charge: the unit spins in repeated full turns while
 * StateMoveWalk::Walk drives the body, until the slope flattens and walking takes over. Hitting a
 * unit throws the roller back and starts a cooldown in which it neither rams nor drives itself.
 * Spin, cooldown and rolling flag live on the unit, since one state object serves all rollers.
 */
#include "game/units/states/StateMoveRolling.h"

#include "engine/platform/system/VtRand.h"
#include "game/battle/Scene.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/StateMoveWalk.h"

#include <box2d/box2d.h>

namespace {

using StateCommon::kSteepSlope;

constexpr int kRollingPose = 4;
constexpr float kSpinSeconds = 0.8f;
constexpr int kLongAttack = 1;
constexpr float kBounce = 19.6f * 0.6f;
constexpr double kRollCooldown = 1.0;

void StartSpin(UnitCharacter* unit)
{
    // A turn of 360 degrees ends in the pose it began in, so Execute can start the next one
    // without a visible jump.
    unit->GetRotationTween().Start(0.0f, 0.0f, unit->IsEnemy() ? -360.0f : 360.0f, 0.0f, kSpinSeconds, Tween::kLinear);
}

// The exact opposite of the angle test in StateMoveWalk's RollsDown, so no angle suits both states
// and the unit does not flip between them.
bool SlopeFlattened(const UnitCharacter* unit, float angle)
{
    return unit->IsEnemy() ? angle > -kSteepSlope : angle < kSteepSlope;
}

void Ram(UnitCharacter* unit, b2Body* body, UnitBox2dObject* hit)
{
    const float push = body->GetMass() * kBounce;
    unit->SetRollCooldown(TimeManager::Now() + kRollCooldown);
    // Zeroed first so that the impulse alone sets the speed: 11.76 m/s backwards, whatever the
    // unit's mass.
    body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    body->ApplyLinearImpulse(b2Vec2(unit->IsEnemy() ? push : -push, 0.0f), body->GetPosition(), true);
    SoundManager::GetInstance()->PlaySound(kSoundHit);
    hit->AddEffect(kSheetAttackEffect, VtRand_Next() % 2 != 0 ? 0 : 1, unit->GetDirection());
}

} // namespace

StateMoveRolling* StateMoveRolling::Instance()
{
    static StateMoveRolling instance;
    return &instance;
}

void StateMoveRolling::Enter(UnitCharacter* unit)
{
    unit->SetRollCooldown(TimeManager::Now());
    unit->SetAnimation(kRollingPose);
    StartSpin(unit);
    unit->SetRolling(true);
}

void StateMoveRolling::Execute(UnitCharacter* unit)
{
    b2Body* body = unit->GetPhysicsBody();
    if (!body)
        return;
    if (SlopeFlattened(unit, body->GetAngle())) {
        unit->GetFSM()->ChangeState(StateMoveWalk::Instance());
        return;
    }
    Tween& spin = unit->GetRotationTween();
    spin.Update();
    if (!spin.IsActive())
        StartSpin(unit);
    if (Terrain* terrain = StateCommon::TerrainOf(unit))
        terrain->CheckUnitInWater(unit);
    // In the second after a ram Walk must not run, since it would cancel the bounce by forcing the
    // rolling speed again.
    if (TimeManager::Now() < unit->GetRollCooldown())
        return;
    if (UnitBox2dObject* hit = unit->GetParentsScene()->RollingHit(unit, kLongAttack)) {
        Ram(unit, body, hit);
        return;
    }
    const CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(unit->GetId());
    // The record's factor replaces the boost and water factors of walking. Without a record the 0
    // brakes the unit's horizontal motion.
    StateMoveWalk::Walk(unit, record ? record->specialFactor : 0.0f);
}

void StateMoveRolling::Exit(UnitCharacter* unit)
{
    Tween& spin = unit->GetRotationTween();
    spin.Stop();
    spin.SetCurrent(0.0, 0.0);
    unit->SetRolling(false);
}
