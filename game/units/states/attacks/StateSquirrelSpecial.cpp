/*
 * Cycles a climbing unit through climb, throw, follow-through and recovery, then back to the
 * climb. The pose is the unit's animation number, and each helper handles one pose and picks the
 * next. Only Climb leaves the state, once the slope has eased, so a throw under way runs through
 * its recovery first. The timed poses measure from the animation start that NextPose resets.
 */
#include "game/units/states/attacks/StateSquirrelSpecial.h"

#include "engine/sprite/VtSpriteNAnimation.h"
#include "game/battle/Scene.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/StateMoveWalk.h"

#include <box2d/box2d.h>

namespace {

// The animation rows of its poses.
enum SquirrelPose { kRecovering = 0, kClimbing = 1, kThrowing = 2, kThrown = 4 };

constexpr float kClimbDegrees = 12.0f;
constexpr int kRowsPerCharacter = 6;

// The length (ms) of animation `pose` of the unit's row.
double PoseLength(const UnitCharacter* unit, int pose)
{
    const SpriteDataManager* sprite = unit->GetSprite();
    // Each character owns six consecutive rows: id 2 in pose 4 reads row 2 * 6 + 4 = 16.
    const VtSpriteNAnimation* animation =
        sprite ? sprite->GetAnimation(unit->GetId() * kRowsPerCharacter + pose) : nullptr;
    // Missing art counts as zero length, so PoseEnded is true at once and the cycle can't stall.
    return animation ? animation->totalDuration : 0.0;
}

bool PoseEnded(const UnitCharacter* unit, int pose)
{
    return (TimeManager::Now() - unit->GetAnimationStart()) * 1000.0 * StateCommon::GameSpeed() >=
           PoseLength(unit, pose);
}

void NextPose(UnitCharacter* unit, int pose)
{
    unit->SetAnimation(pose);
    // Restarts the clock that PoseEnded and Recover measure from; without it the new pose would
    // inherit the time of the old one.
    unit->SetAnimationStart(0.0);
}

void Recover(UnitCharacter* unit)
{
    StateCommon::Pin(unit);
    const CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(unit->GetId());
    // Without a record the wait is zero and the climb resumes on the next check.
    const double interval = record ? record->attackInterval : 0.0;
    if (TimeManager::Now() - unit->GetAnimationStart() >= interval / StateCommon::GameSpeed())
        NextPose(unit, kClimbing);
}

void Climb(UnitCharacter* unit, b2Body* body)
{
    // Uphill angles are negative here: at -15 degrees the unit goes on climbing, at -10 it changes
    // to walking.
    if (body->GetAngle() * StateCommon::kDegreesPerRadian > -kClimbDegrees) {
        unit->GetFSM()->ChangeState(StateMoveWalk::Instance());
        return;
    }
    const CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(unit->GetId());
    // The record's range is scaled for this attack: 200 pixels with a factor of 0.5 look 100
    // pixels ahead. Without a record the range is 0.
    const float range = record ? record->attackRange * record->specialFactor : 0.0f;
    const UnitBasic* ahead =
        unit->GetParentsScene()->FindTargetAhead(unit, range / static_cast<float>(StateCommon::kPixelsPerMetre));
    // A flyer ahead is treated like no target, so the unit keeps moving instead of throwing.
    if (!ahead || (ahead->GetKind() & UNIT_KIND_ENEMY_FLYER)) {
        StateMoveWalk::Walk(unit, 1.0f);
        return;
    }
    NextPose(unit, kThrowing);
    // Stops the walk before saving the place, so the throw starts from a standstill.
    body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    unit->SaveBodyPlace();
}

void Throw(UnitCharacter* unit)
{
    if (!PoseEnded(unit, kThrowing))
        return;
    // The pose changes in the same frame as the shot, so the next update goes to AfterThrow and a
    // throw fires one bullet.
    NextPose(unit, kThrown);
    StateCommon::FireBullet(unit, kSheetArmy, 0.0f, 0.0f, nullptr, 0, 1.0f);
}

void AfterThrow(UnitCharacter* unit)
{
    StateCommon::Pin(unit);
    if (PoseEnded(unit, kThrown))
        NextPose(unit, kRecovering);
}

} // namespace

StateSquirrelSpecial* StateSquirrelSpecial::Instance()
{
    static StateSquirrelSpecial instance;
    return &instance;
}

void StateSquirrelSpecial::Enter(UnitCharacter* unit)
{
    // The clock needs no reset here, as Climb doesn't read it.
    unit->SetAnimation(kClimbing);
}

void StateSquirrelSpecial::Execute(UnitCharacter* unit)
{
    b2Body* body = unit->GetPhysicsBody();
    if (!body)
        return;
    switch (unit->GetAnimation()) {
    case kRecovering:
        Recover(unit);
        break;
    case kClimbing:
        Climb(unit, body);
        break;
    case kThrowing:
        Throw(unit);
        break;
    case kThrown:
        AfterThrow(unit);
        break;
    default:
        break;
    }
}

void StateSquirrelSpecial::Exit(UnitCharacter* unit)
{
    // Leaves the climbing row set even if something outside interrupts the unit in the middle of a
    // throw.
    unit->SetAnimation(kClimbing);
}
