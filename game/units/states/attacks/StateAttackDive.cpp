/*
 * Runs a flyer through a repeating cycle of aiming, diving and rising, with the animation row
 * serving as the step that Execute switches on. The unit's tween supplies the position and its
 * saved angle the rotation, and both are written to the body on each update. The saved position,
 * stored on entry, is where dives start and rises end. The cycle ends by itself only in Aim, when
 * no target is found.
 */
#include "game/units/states/attacks/StateAttackDive.h"

#include "game/battle/Scene.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/StateMoveFly.h"

#include <box2d/box2d.h>

#include <cmath>

namespace {

// The animation rows of its poses.
enum DivePose { kHold = 0, kRising = 1, kAiming = 2, kDiving = 3 };

constexpr float kSettleSeconds = 0.15f;
constexpr float kDiveSeconds = 0.35f;
constexpr int kEaseOut = 0;
constexpr int kAccelerating = 2;

bool CoolingDown(const UnitCharacter* unit)
{
    return !StateCommon::MayAttackAgain(unit);
}

// Places the body directly instead of steering it by velocity. The tween must have been updated or
// started beforehand, as its current point is used as it is.
void MoveAlongTween(UnitCharacter* unit, b2Body* body)
{
    const Tween& move = unit->GetMoveTween();
    body->SetTransform(b2Vec2(move.GetX(), move.GetY()), unit->GetSavedAngle());
}

// Starts the dive from the saved position to where the target is now; the path is not corrected if
// the target moves later. The saved position is in metres but the target's is in pixels, hence the
// division.
void Dive(UnitCharacter* unit, b2Body* body, const UnitBasic* target)
{
    unit->SetDiving(true);
    StateCommon::NextAnimation(unit, kDiving);
    const VtPoint from = unit->GetSavedPosition();
    const VtPoint to = target->GetPosition();
    const auto toX = static_cast<float>(to.x / StateCommon::kPixelsPerMetre);
    const auto toY = static_cast<float>(to.y / StateCommon::kPixelsPerMetre);
    unit->GetMoveTween().Start(static_cast<float>(from.x), static_cast<float>(from.y), toX, toY, kDiveSeconds,
                               kAccelerating);
    // The absolute x distance keeps the angle within a quarter turn whichever side the target is
    // on: 3 across and 3 down gives 45 degrees. The sign is then flipped for facings other than 1
    // and 3.
    float angle = std::atan2(toY - static_cast<float>(from.y), std::fabs(toX - static_cast<float>(from.x)));
    const int facing = unit->GetDirection();
    if (facing != 1 && facing != 3)
        angle = -angle;
    unit->SetSavedAngle(angle);
    MoveAlongTween(unit, body);
    // The record of units already hit belongs to one dive; left over, it would shield them from
    // the next.
    unit->ClearDiveHits();
    unit->SetLastAttackTime(TimeManager::Now());
}

// Waits for both the tween and the cool-down before looking for a target, then for the aiming pose
// to run out before diving. If no target is left, the body is stopped and levelled before flying
// resumes, so no tilt or speed is carried along.
void Aim(UnitCharacter* unit, b2Body* body)
{
    Tween& move = unit->GetMoveTween();
    if (move.IsActive() || CoolingDown(unit))
        return;
    const UnitBasic* target = unit->FindTarget();
    if (!target) {
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        unit->SetSavedAngle(0.0f);
        body->SetTransform(body->GetPosition(), 0.0f);
        unit->SetAnimation(kRising);
        unit->GetFSM()->ChangeState(StateMoveFly::Instance());
        return;
    }
    if (StateCommon::StartTimedOver(unit, kAiming))
        Dive(unit, body, target);
}

} // namespace

StateAttackDive* StateAttackDive::Instance()
{
    static StateAttackDive instance;
    return &instance;
}

void StateAttackDive::Enter(UnitCharacter* unit)
{
    b2Body* body = unit->GetPhysicsBody();
    if (!body)
        return;
    const b2Vec2 place = body->GetPosition();
    const float height = StateCommon::FlyingHeightAt(place.x, unit->GetId(), place.y);
    unit->GetMoveTween().Start(place.x, place.y, place.x, height, kSettleSeconds, kEaseOut);
    unit->SetSavedAngle(0.0f);
    body->SetTransform(place, 0.0f);
    // Dives start here and rises return here, so the cycle does not drift as targets move.
    unit->SetSavedPosition(place.x, place.y);
    StateCommon::NextAnimation(unit, kAiming);
}

// The tween is advanced and the body placed before the pose is handled, so the steps below see
// this update's position.
void StateAttackDive::Execute(UnitCharacter* unit)
{
    b2Body* body = unit->GetPhysicsBody();
    if (!body)
        return;
    Tween& move = unit->GetMoveTween();
    move.Update();
    MoveAlongTween(unit, body);
    const VtPoint hover = unit->GetSavedPosition();
    switch (unit->GetAnimation()) {
    case kHold:
        if (!move.IsActive() && !CoolingDown(unit))
            unit->SetAnimation(kAiming);
        break;
    case kAiming:
        Aim(unit, body);
        break;
    case kDiving:
        // Called on each update of the dive, including the last one, because the end of the tween
        // is checked afterwards.
        unit->GetParentsScene()->DiveAttack(unit, 0);
        if (!move.IsActive()) {
            const b2Vec2 place = body->GetPosition();
            // The rise starts from where the body really is and takes 0.35 s, like the dive. The
            // tilt stays until the top is reached.
            move.Start(place.x, place.y, static_cast<float>(hover.x), static_cast<float>(hover.y), kDiveSeconds,
                       kEaseOut);
            unit->SetAnimation(kRising);
            unit->SetDiving(false);
            SoundManager::GetInstance()->PlaySound(kSoundHit);
        }
        break;
    case kRising:
        if (!move.IsActive()) {
            StateCommon::NextAnimation(unit, kAiming);
            unit->SetSavedAngle(0.0f);
            // A tween from the hover point to itself moves nothing, but it stays active for 0.35 s
            // and so makes Aim pause. The attack time is set again below, so the cool-down counts
            // from the end of the rise, not from the start of the dive.
            move.Start(static_cast<float>(hover.x), static_cast<float>(hover.y), static_cast<float>(hover.x),
                       static_cast<float>(hover.y), kDiveSeconds, kEaseOut);
            unit->SetLastAttackTime(TimeManager::Now());
        }
        break;
    default:
        break;
    }
}

// The state can be left in the middle of a dive, so the diving mark and the tilt are cleared here
// too.
void StateAttackDive::Exit(UnitCharacter* unit)
{
    unit->SetDiving(false);
    unit->SetSavedAngle(0.0f);
}
