/*
 * Stops the body once on entry, records where it stands and starts the protection; each later
 * frame only repeats the shared hold. No transition is requested here.
 */
#include "game/units/states/attacks/StateHeroSkill.h"

#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCommon.h"

#include <box2d/box2d.h>

namespace {

constexpr int kSkillPose = 4;
constexpr double kProtectionSeconds = 1.5;

} // namespace

StateHeroSkill* StateHeroSkill::Instance()
{
    static StateHeroSkill instance;
    return &instance;
}

void StateHeroSkill::Enter(UnitCharacter* unit)
{
    unit->SetAnimation(kSkillPose);
    if (b2Body* body = unit->GetPhysicsBody())
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    // Taken after the stop, so the saved place is where the cast began.
    unit->SaveBodyPlace();
    unit->SetProtection(kProtectionSeconds);
}

void StateHeroSkill::Execute(UnitCharacter* unit)
{
    StateCommon::Hold(unit);
}

void StateHeroSkill::Exit(UnitCharacter* /*unit*/) {}
