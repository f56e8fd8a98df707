/*
 * Steps a walker through cooling, wind-up and strike, using the animation row as the current step.
 * The strike spans several updates: the first deals the blow and sets the strike-done flag, and
 * later ones wait for the pose to end before clearing it. Hit chooses the form of the blow from
 * the unit's id and stats. The target is looked up on each update, so it can vanish between two
 * steps.
 */
#include "game/units/states/attacks/StateAttackNear.h"

#include "engine/platform/system/VtRand.h"
#include "game/battle/GameCamera.h"
#include "game/battle/Scene.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/StateMoveWalk.h"

#include <box2d/box2d.h>

namespace {

constexpr int kSmasherId = 3;
constexpr int kRightSmasherId = 15;
constexpr int kSwimmerId = 2;
constexpr float kSmashSlopeDegrees = -12.0f;
constexpr int kShakeUpDown = 6;
constexpr double kShakeSeconds = 1.5;

// True for id 2 in water and for id 3 on a slope of -12 degrees or lower. An angle of -0.25 rad is
// about -14.3 degrees and qualifies; -0.2 rad, about -11.5, does not. A missing body counts as
// level.
bool StrikesWithSecondPose(const UnitCharacter* unit)
{
    const b2Body* body = unit->GetPhysicsBody();
    const double degrees = body ? body->GetAngle() * StateCommon::kDegreesPerRadian : 0.0;
    const int id = unit->GetId();
    return (unit->IsInWater() && id == kSwimmerId) || (degrees <= kSmashSlopeDegrees && id == kSmasherId);
}

// The sound of a single hit by id, or -1.
int SingleHitSound(int id)
{
    switch (id) {
    case 0:
        return 0;
    case 1:
    case 12:
    case 14:
        return 53;
    case 2:
        return 4;
    case 13:
        // One of two sounds at random, so repeated hits vary.
        return VtRand_Next() % 2 != 0 ? 79 : 80;
    default:
        return -1;
    }
}

} // namespace

StateAttackNear* StateAttackNear::Instance()
{
    static StateAttackNear instance;
    return &instance;
}

void StateAttackNear::Enter(UnitCharacter* unit)
{
    StateCommon::BeginAttack(unit, kCooling);
    // An earlier attack may have been left between the blow and the end of its pose. With the flag
    // still set, the first strike here would pass without a hit.
    unit->SetStrikeDone(false);
}

void StateAttackNear::Execute(UnitCharacter* unit)
{
    StateCommon::Pin(unit);
    UnitBasic* target = unit->FindTarget();
    switch (unit->GetAnimation()) {
    case kCooling:
        WaitForCooldown(unit, target);
        break;
    case kWindUp:
        WindUp(unit, target);
        break;
    case kStrike:
    case kSecondStrike:
        Strike(unit, target);
        break;
    default:
        break;
    }
}

void StateAttackNear::Exit(UnitCharacter* /*unit*/) {}

// The cool-down is checked before the target, so a unit whose target is gone still stands here
// until it is over.
void StateAttackNear::WaitForCooldown(UnitCharacter* unit, const UnitBasic* target)
{
    if (!StateCommon::MayAttackAgain(unit))
        return;
    if (!target) {
        unit->GetFSM()->ChangeState(StateMoveWalk::Instance());
        return;
    }
    if (unit->GetId() == kSmasherId)
        SoundManager::GetInstance()->PlaySound(kSoundSmashWindUp);
    StateCommon::NextAnimation(unit, kWindUp);
}

// The pose is timed in milliseconds scaled by the game speed. A target lost before the end sends
// the unit back to walking without a blow.
void StateAttackNear::WindUp(UnitCharacter* unit, const UnitBasic* target)
{
    if (!target) {
        unit->GetFSM()->ChangeState(StateMoveWalk::Instance());
        return;
    }
    const double elapsed = (TimeManager::Now() - unit->GetAnimationStart()) * 1000.0 * StateCommon::GameSpeed();
    if (elapsed <= StateCommon::AnimationLength(unit, kWindUp))
        return;
    // Chosen only now, so the slope or water at the end of the wind-up decides, not that at its
    // start.
    StateCommon::NextAnimation(unit, StrikesWithSecondPose(unit) ? kSecondStrike : kStrike);
}

// The flag is set before the blow, which makes it fall once however many updates the pose lasts.
// The target is not checked, so a swing that has begun is finished without one.
void StateAttackNear::Strike(UnitCharacter* unit, UnitBasic* target)
{
    if (unit->IsStrikeDone()) {
        if (!StateCommon::StartTimedOver(unit, unit->GetAnimation()))
            return;
        StateCommon::NextAnimation(unit, kCooling);
        unit->SetStrikeDone(false);
        return;
    }
    unit->SetStrikeDone(true);
    Hit(unit, target);
    // The cool-down counts from the blow, so the rest of the strike pose is part of it.
    unit->SetLastAttackTime(TimeManager::Now());
}

// The target can be null here. The smash and the area swing do not use it, as the scene finds whom
// they hit; the single hit passes on the result of the cast, which is null for a null target.
void StateAttackNear::Hit(UnitCharacter* unit, UnitBasic* target)
{
    const CharacterProperty* stats = unit->GetStats();
    const int id = unit->GetId();
    Scene* scene = unit->GetParentsScene();
    // The pose set at the end of the wind-up is read back here to select the attack variant.
    const bool secondPose = unit->GetAnimation() == kSecondStrike;
    if (id == kSmasherId || id == kRightSmasherId) {
        scene->MeleeAttack(unit, secondPose ? 1 : 0, stats->attackReach / kPixelsPerMetreF);
        GameCamera::GetInstance()->Shake(0, kShakeUpDown, kShakeSeconds, true);
        SoundManager::GetInstance()->PlaySound(kSoundSmash);
    } else if (stats->singleTarget != 0) {
        unit->StrikeTarget(dynamic_cast<UnitBox2dObject*>(target), id == kSwimmerId && secondPose ? 1 : 0);
        const int sound = SingleHitSound(id);
        if (sound >= 0)
            SoundManager::GetInstance()->PlaySound(sound);
    } else {
        // The swing covers range plus reach, while the smash above uses the reach alone. A range
        // of 40 and a reach of 24 make 64 pixels, converted to metres for the scene.
        scene->MeleeAttack(unit, 0, static_cast<float>(stats->attackRange + stats->attackReach) / kPixelsPerMetreF);
    }
}
