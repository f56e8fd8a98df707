/*
 * Moves ground units by impulses and picks the state that follows. Execute reads target and slope,
 * then settles climbing, the hero's stop and wait delay, attacks, water and rolling in that order;
 * a step that none of these ends goes to Walk with a speed multiplier. StateMoveRolling calls Walk
 * too, so slow effects, gentle slopes and the defence-mode limits are applied there and not in
 * Execute. The hero does not attack from here: its target is not passed to Engage.
 */
#include "game/units/states/StateMoveWalk.h"

#include "engine/scene/Box2dBodyData.h"
#include "game/battle/SceneGame.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/maps/MapObject.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/StateMoveRolling.h"
#include "game/units/states/StateWait.h"
#include "game/units/states/attacks/StateAttackLong.h"
#include "game/units/states/attacks/StateAttackMissile.h"
#include "game/units/states/attacks/StateAttackNear.h"
#include "game/units/states/attacks/StateSquirrelSpecial.h"

#include <box2d/box2d.h>

#include <cmath>

namespace {

using StateCommon::kDefenceBattle;
using StateCommon::kDefenceRightEdge;
using StateCommon::kStageBattle;
using StateCommon::kSteepSlope;

constexpr float kGentleSlope = 0.3f;
// Defence mode: the hero goes no further left of the base.
constexpr float kHeroBaseLeash = 2.5f;
// The hero stops this far before the enemy base's unit.
constexpr float kBeforeEnemyBase = 2.03125f;
constexpr float kClimbDegrees = 12.0f;
constexpr float kClimbReach = 50.0f;
constexpr int kClimbingPose = 4;
constexpr int kWalking = 1;
constexpr int kStopWhileTouched = 2;
constexpr int kSquirrelId = 0;
constexpr int kFrameWalkerId = 18;
constexpr int kFirstStepFrame = 1;
constexpr int kLastStepFrame = 7;
constexpr float kFastInWater = 1.3f;
constexpr float kSlowInWater = 0.7f;
// Walking terrain of the hero.
constexpr int kLevel = 1;
// The terrain values are bits: in water Execute adds kLevel to a slope, which gives 3 or 5.
constexpr int kNegativeSlope = 2;
constexpr int kPositiveSlope = 4;

const b2Body* BodyOf(const UnitBasic* unit)
{
    return unit && unit->GetBody() ? unit->GetBody()->GetBody() : nullptr;
}

const b2Body* PlayerBaseBody()
{
    const MapObject* base = StageMapData::GetInstance()->GetPlayerBase();
    return base ? BodyOf(base->unit) : nullptr;
}

// The two ids mirror each other: 5 climbs ground that rises to the right, 17 ground that rises to
// the left, both from 12 degrees on.
bool IsClimbing(int id, float degrees)
{
    return (id == 5 && degrees <= -kClimbDegrees) || (id == 17 && degrees >= kClimbDegrees);
}

// Defence mode keeps allies left of 29 m and the hero within reach of its base; true when the
// unit was moved instead of pushed.
bool HoldInDefence(UnitCharacter* unit, b2Body* body, const b2Vec2& impulse)
{
    const b2Body* base = PlayerBaseBody();
    if (unit->IsEnemy() || !base)
        return false;
    const b2Vec2 place = body->GetPosition();
    if (place.x >= kDefenceRightEdge) {
        body->SetTransform(base->GetPosition(), 0.0f);
        return true;
    }
    // The sign of the impulse decides, so a hero beyond the limit can still speed up to the right.
    // With the base at x = 10, a hero at 7.4 that is pushed left is put back at 7.5.
    if (unit->GetId() == UnitCharacter::kHeroId && impulse.x < 0.0f &&
        place.x < base->GetPosition().x - kHeroBaseLeash) {
        body->SetTransform(b2Vec2(base->GetPosition().x - kHeroBaseLeash, base->GetPosition().y), 0.0f);
        return true;
    }
    return false;
}

// False when the hero has to stop in front of the living enemy base.
bool HeroMayWalk(UnitCharacter* hero, b2Body* body)
{
    const Terrain* terrain = StateCommon::TerrainOf(hero);
    const UnitBasic* base = terrain ? terrain->GetEnemyBaseUnit() : nullptr;
    const b2Body* baseBody = BodyOf(base);
    // A body found here implies a base unit, so the last test can read its hit points. Facing
    // away, or a base with none left, lets the hero pass.
    if (!baseBody || hero->GetDirection() != 1 || base->GetHp() <= 0)
        return true;
    if (body->GetPosition().x < baseBody->GetPosition().x - kBeforeEnemyBase)
        return true;
    body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    return false;
}

// A delay that runs out exactly at 0 hands over too; it would otherwise stay 0 and the hero
// would walk on.
void CountDownWait(UnitCharacter* hero)
{
    double delay = hero->GetWaitDelay();
    if (delay <= 0.0)
        return;
    delay -= TimeManager::GetInstance()->GetDeltaTime();
    // With 0.010 s left and a frame of 0.016 s the remainder is -0.006, which is stored as 0, the
    // value for no wait pending. Execute goes on after the hand-over, so the hero can still get a
    // push in this step.
    if (delay <= 0.0) {
        hero->GetFSM()->SetCurrentState(StateWait::Instance());
        delay = 0.0;
    }
    hero->SetWaitDelay(delay);
}

int WalkingTerrain(float angle)
{
    if (angle >= kSteepSlope)
        return kPositiveSlope;
    if (angle <= -kSteepSlope)
        return kNegativeSlope;
    return kLevel;
}

// True when the unit turned to the attack of its type, or stands for it.
bool Engage(UnitCharacter* unit)
{
    switch (unit->GetStats()->attackType) {
    case 0:
        unit->GetFSM()->ChangeState(StateAttackNear::Instance());
        return true;
    case 1:
        unit->GetFSM()->ChangeState(StateAttackLong::Instance());
        return true;
    case 3:
        unit->GetFSM()->ChangeState(StateAttackMissile::Instance());
        return true;
    // This type has no attack state: returning true ends Execute before Walk, so the unit gets no
    // further push while it has a target.
    case kStopWhileTouched:
        return true;
    default:
        return false;
    }
}

bool RollsDown(const UnitCharacter* unit, float angle)
{
    if (!unit->GetStats()->canRoll)
        return false;
    // Enemies walk left, so their downhill has a negative angle.
    return unit->IsEnemy() ? angle <= -kSteepSlope : angle >= kSteepSlope;
}

} // namespace

StateMoveWalk* StateMoveWalk::Instance()
{
    static StateMoveWalk instance;
    return &instance;
}

void StateMoveWalk::Enter(UnitCharacter* unit)
{
    unit->SetAnimation(kWalking);
}

void StateMoveWalk::Execute(UnitCharacter* unit)
{
    b2Body* body = unit->GetPhysicsBody();
    if (!body)
        return;
    const UnitBasic* target = unit->FindTarget();
    const float angle = body->GetAngle();
    const float degrees = static_cast<float>(angle * StateCommon::kDegreesPerRadian);
    const int id = unit->GetId();
    if (IsClimbing(id, degrees)) {
        if (unit->GetAnimation() != kClimbingPose)
            unit->SetAnimation(kClimbingPose);
        // A climber stands still only for a target within reach; one farther away is dropped
        // below, so that Engage does not break off the climb.
        if (target && StateCommon::GetDistance(target->GetPosition(), unit->GetPosition()) <= kClimbReach) {
            body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            unit->SaveBodyPlace();
            return;
        }
        target = nullptr;
    } else if ((id == 5 || id == 17) && unit->GetAnimation() != kWalking) {
        unit->SetAnimation(kWalking);
    }
    if (id == kSquirrelId && degrees <= -kClimbDegrees)
        unit->GetFSM()->ChangeState(StateSquirrelSpecial::Instance());

    const bool hero = id == UnitCharacter::kHeroId;
    if (hero) {
        // While the hero is held at the enemy base its wait delay does not run down either,
        // because this returns first.
        if (!HeroMayWalk(unit, body))
            return;
        CountDownWait(unit);
        UserDataManager::GetInstance()->SetWalkTerrain(WalkingTerrain(angle));
    } else if (target && Engage(unit)) {
        return;
    }
    if (Terrain* terrain = StateCommon::TerrainOf(unit))
        terrain->CheckUnitInWater(unit);
    if (RollsDown(unit, angle)) {
        unit->GetFSM()->ChangeState(StateMoveRolling::Instance());
        return;
    }
    float multiplier = 1.0f + unit->GetSpeedBoost();
    // This unit is pushed only in animation frames 1 to 7 and stands still in the others. It
    // returns before the water factors, so water does not change its speed.
    if (id == kFrameWalkerId) {
        const int frame = unit->GetAnimationFrame();
        if (frame >= kFirstStepFrame && frame <= kLastStepFrame)
            Walk(unit, multiplier);
        else
            body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        return;
    }
    // With a boost of 0.2 the multiplier is 1.2; water turns it into 1.56 for ids 2 and 5 and into
    // 0.84 for the others.
    if (unit->IsInWater()) {
        if (id == 2 || id == 5) {
            multiplier *= kFastInWater;
        } else {
            multiplier *= kSlowInWater;
            if (hero) {
                UserDataManager* user = UserDataManager::GetInstance();
                // Has to come after the slope was stored above, which would overwrite the added
                // bit. On level ground the value stays 1.
                user->SetWalkTerrain(user->GetWalkTerrain() | kLevel);
            }
        }
    }
    Walk(unit, multiplier);
}

void StateMoveWalk::Exit(UnitCharacter* /*unit*/) {}

void StateMoveWalk::Walk(UnitCharacter* unit, float multiplier)
{
    b2Body* body = unit->GetPhysicsBody();
    if (!body)
        return;
    if (unit->GetSlowUntil() > TimeManager::Now())
        multiplier -= multiplier * unit->GetSlowFactor();
    float speed = static_cast<float>(unit->GetMoveSpeed().x) * multiplier;
    const float angle = body->GetAngle();
    // Only the size of the unit's speed is used; the direction gives the sign. Gentle rises are
    // made up for: walking right at an angle of -0.2 multiplies the speed by 1.2, while from 0.3
    // on there is no extra.
    if (unit->GetDirection() == 1) {
        speed = std::fabs(speed);
        if (angle > -kGentleSlope && angle < 0.0f)
            speed *= 1.0f + std::fabs(angle);
    } else {
        speed = -std::fabs(speed);
        if (angle > 0.0f && angle < kGentleSlope)
            speed *= 1.0f + angle;
    }
    // Only the missing speed is pushed: a mass of 2 moving at 0.5 m/s that should do 1.5 gets an
    // impulse of 2. Repeated steps therefore do not add up, and a unit that is too fast is braked.
    const b2Vec2 velocity = body->GetLinearVelocity();
    // The vertical part is the velocity itself, not a momentum.
    const b2Vec2 impulse(body->GetMass() * (speed - velocity.x), velocity.y);
    const SceneGame* battle = unit->GetBattleScene();
    const int mode = battle ? battle->GetBattleMode() : kStageBattle;
    if (mode == kDefenceBattle && HoldInDefence(unit, body, impulse))
        return;
    // A unit without a battle scene counts as being in a stage battle; in modes other than these
    // two it gets no push.
    if (mode == kStageBattle || mode == kDefenceBattle)
        body->ApplyLinearImpulse(impulse, body->GetPosition(), true);
}
