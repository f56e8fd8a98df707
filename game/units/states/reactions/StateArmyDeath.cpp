/*
 * Plays the death as three phases stored on the unit, each waiting for a tween to end. Enter
 * limits the corpse to the ground and pushes it back; Execute updates both tweens before any phase
 * tests them. The last phase clears the alive flag, and Exit does so if the state is left early.
 */
#include "game/units/states/reactions/StateArmyDeath.h"

#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCommon.h"

#include <box2d/box2d.h>

namespace {

enum Phase { kThrownBack = 1, kSquash = 2, kStretch = 3 };

constexpr float kCorpseDensity = 100.0f;
constexpr float kCorpseFriction = 100.0f;
constexpr float kThrowBack = -0.2f * 19.6f;

} // namespace

StateArmyDeath* StateArmyDeath::Instance()
{
    static StateArmyDeath instance;
    return &instance;
}

void StateArmyDeath::Enter(UnitCharacter* unit)
{
    StateCommon::SensorsOff(unit);
    StateCommon::GroundOnly(unit, kCorpseDensity, kCorpseFriction);
    StateCommon::PushByMass(unit, kThrowBack, 0.0f);
    // Running from 2 down to 1 never dims the unit; the tween serves as a half-second delay. Until
    // it ends, contacts don't count, so ground touched at the moment of death can't skip the
    // throw.
    unit->GetAlphaTween().Start(2.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0);
    unit->SetDeathPhase(kThrownBack);
}

void StateArmyDeath::Execute(UnitCharacter* unit)
{
    if (!unit->IsAlive())
        return;
    Tween& alpha = unit->GetAlphaTween();
    Tween& scale = unit->GetScaleTween();
    alpha.Update();
    scale.Update();
    b2Body* body = unit->GetPhysicsBody();
    switch (unit->GetDeathPhase()) {
    case kThrownBack:
        if (!alpha.IsActive() && body && body->GetContactList()) {
            alpha.Start(1.0f, 0.0f, 0.0f, 0.0f, 0.7f, 0);
            scale.Start(1.0f, 1.0f, 1.4f, 0.7f, 0.3f, 0);
            unit->SetDeathPhase(kSquash);
            // Takes the corpse out of the simulation, so it stays where it landed.
            body->SetEnabled(false);
        }
        break;
    case kSquash:
        if (!scale.IsActive()) {
            scale.Start(scale.GetX(), scale.GetY(), 0.0f, 3.0f, 0.3f, 1);
            unit->SetDeathPhase(kStretch);
        }
        break;
    case kStretch:
        // Waits for the scale, not the fade: squash and stretch take about 0.6 s, the fade 0.7 s.
        if (!scale.IsActive())
            unit->SetAlive(false);
        break;
    default:
        break;
    }
}

void StateArmyDeath::Exit(UnitCharacter* unit)
{
    if (unit->IsAlive())
        unit->SetAlive(false);
}
