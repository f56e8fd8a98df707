/*
 * Runs the hero's death in two phases kept on the unit: a slide for as long as the death animation
 * lasts, then a fade on the spot. Enter first cuts the collisions, so the sliding body passes
 * through other units. The alive flag is cleared when the fade ends, or in Exit if the state is
 * left sooner.
 */
#include "game/units/states/reactions/StateHeroDeath.h"

#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateCommon.h"

#include <box2d/box2d.h>

namespace {

enum Phase { kDeathAnimation = 0, kFading = 1 };

constexpr int kDeathRow = 5;
constexpr float kSlide = 2.0f;

// Solid fixtures meet the ground only, sensors nothing.
void GroundFilters(UnitCharacter* unit)
{
    b2Body* body = unit->GetPhysicsBody();
    for (b2Fixture* fixture = body ? body->GetFixtureList() : nullptr; fixture; fixture = fixture->GetNext()) {
        b2Filter filter;
        const uint16_t bits = fixture->IsSensor() ? 0 : UNIT_KIND_GROUND;
        filter.categoryBits = bits;
        filter.maskBits = bits;
        // Group 0 leaves the decision to the category and mask bits; a shared nonzero group would
        // override them.
        filter.groupIndex = 0;
        fixture->SetFilterData(filter);
    }
}

} // namespace

StateHeroDeath* StateHeroDeath::Instance()
{
    static StateHeroDeath instance;
    return &instance;
}

void StateHeroDeath::Enter(UnitCharacter* unit)
{
    unit->SetAnimation(kDeathRow);
    unit->SetDeathPhase(kDeathAnimation);
    GroundFilters(unit);
}

void StateHeroDeath::Execute(UnitCharacter* unit)
{
    if (!unit->IsAlive())
        return;
    Tween& alpha = unit->GetAlphaTween();
    alpha.Update();
    switch (unit->GetDeathPhase()) {
    case kDeathAnimation:
        // Age is in seconds and the length in milliseconds: at an age of 0.8 an 800 ms animation
        // is over.
        if (unit->GetAge() * 1000.0 >= StateCommon::AnimationLength(unit, kDeathRow)) {
            // Stopped before the place is saved, so the fade is held where the slide ended.
            StateCommon::SetVelocity(unit, 0.0f, 0.0f);
            unit->SaveBodyPlace();
            alpha.Start(1.0f, 0.0f, 0.0f, 0.0f, 0.7f, 0);
            unit->SetDeathPhase(kFading);
        } else {
            // Set again each frame, so friction can't slow the slide and gravity can't build up
            // speed. Back means +x for an enemy and -x for the others.
            StateCommon::SetVelocity(unit, unit->IsEnemy() ? kSlide : -kSlide, 0.0f);
        }
        break;
    case kFading:
        StateCommon::Pin(unit);
        if (!alpha.IsActive())
            unit->SetAlive(false);
        break;
    default:
        break;
    }
}

void StateHeroDeath::Exit(UnitCharacter* unit)
{
    if (unit->IsAlive())
        unit->SetAlive(false);
}
