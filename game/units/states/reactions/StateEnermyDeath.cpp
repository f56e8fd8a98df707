/*
 * Steps a dead enemy through rewards, fall and fade, with the phase, tweens and fall deadline all
 * kept on the unit. Enter must save the body's place first, because Execute puts the body back on
 * that x each frame. Land chooses between fading at once and the flyer's extra hold. Clearing the
 * alive flag ends the sequence, and Exit clears it too if another state cuts in.
 */
#include "game/units/states/reactions/StateEnermyDeath.h"

#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/attacks/StateAttackEat.h"

#include <box2d/box2d.h>

namespace {

enum Phase { kRewards = 4, kFalling = 5, kFading = 6, kFlyerHold = 7 };

constexpr float kCorpseDensity = 100.0f;
constexpr float kCorpseFriction = 100.0f;
constexpr double kLongestFall = 3.5;
constexpr float kFadeSeconds = 0.7f;

// Returns right after the removal, since the destroyed fixture can't be used to reach the next
// one. Further sensors stay attached.
void DestroyFirstSensor(b2Body* body)
{
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (fixture->IsSensor()) {
            body->DestroyFixture(fixture);
            return;
        }
    }
}

void StartFalling(UnitCharacter* unit, b2Body* body)
{
    unit->SetDeathPhase(kFalling);
    // Here the animation start holds a deadline, 3.5 s from now, which the falling phase compares
    // with the current time.
    unit->SetAnimationStart(kLongestFall);
    body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    body->SetAngularVelocity(0.0f);
    DestroyFirstSensor(body);
    // The phase has already moved on, so later updates don't drop the rewards again.
    StateAttackEat::DropRewards(unit);
}

void Land(UnitCharacter* unit)
{
    Tween& alpha = unit->GetAlphaTween();
    if (unit->GetKind() & UNIT_KIND_ENEMY_FLYER) {
        // x goes from 1 to 1, so the flyer stays fully visible and the tween acts as a 0.7 s
        // timer; only y changes, by 0.0001.
        alpha.Start(1.0f, 0.0f, 1.0f, 0.0001f, kFadeSeconds, 0);
        unit->SetDeathPhase(kFlyerHold);
    } else {
        alpha.Start(1.0f, 0.0f, 0.0f, 0.0f, kFadeSeconds, 0);
        unit->SetDeathPhase(kFading);
    }
}

} // namespace

StateEnermyDeath* StateEnermyDeath::Instance()
{
    static StateEnermyDeath instance;
    return &instance;
}

void StateEnermyDeath::Enter(UnitCharacter* unit)
{
    // Removes any slow-down, so the death plays at normal rate.
    unit->SetTimeScale(1.0f);
    StateCommon::SensorsOff(unit);
    StateCommon::GroundOnly(unit, kCorpseDensity, kCorpseFriction);
    unit->SetAnimation(5);
    unit->SetDeathPhase(kRewards);
    StateCommon::SetVelocity(unit, 0.0f, 0.0f);
    unit->SetAnimationStart(0.0);
    unit->SaveBodyPlace();
}

void StateEnermyDeath::Execute(UnitCharacter* unit)
{
    if (!unit->IsAlive())
        return;
    Tween& alpha = unit->GetAlphaTween();
    alpha.Update();
    unit->GetScaleTween().Update();
    b2Body* body = unit->GetPhysicsBody();
    // With no body there is nothing to fall or land, so the death ends at once.
    if (!body) {
        unit->SetAlive(false);
        return;
    }
    // Straight down only.
    body->SetTransform(b2Vec2(static_cast<float>(unit->GetSavedPosition().x), body->GetPosition().y), body->GetAngle());
    switch (unit->GetDeathPhase()) {
    case kRewards:
        StartFalling(unit, body);
        break;
    case kFalling:
        // The deadline lets a corpse that never reaches ground fade as well.
        if (StateCommon::IsTouchingGround(unit) || TimeManager::Now() >= unit->GetAnimationStart())
            Land(unit);
        break;
    case kFlyerHold:
        if (!alpha.IsActive()) {
            // The body stays enabled through the hold, so a flyer can go on falling while visible;
            // it stops as the fade begins.
            body->SetEnabled(false);
            alpha.Start(1.0f, 0.0f, 0.0f, 0.0f, kFadeSeconds, 0);
            unit->SetDeathPhase(kFading);
        }
        break;
    case kFading:
        if (!alpha.IsActive())
            unit->SetAlive(false);
        break;
    default:
        break;
    }
}

void StateEnermyDeath::Exit(UnitCharacter* unit)
{
    if (unit->IsAlive())
        unit->SetAlive(false);
}
