#include "game/units/states/attacks/StateHeroSkill.h"

#include "game/units/UnitCharacter.h"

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
    unit->SaveBodyPlace();
    unit->SetProtection(kProtectionSeconds);
}

void StateHeroSkill::Execute(UnitCharacter* unit)
{
    b2Body* body = unit->GetPhysicsBody();
    if (!body)
        return;
    const VtPoint saved = unit->GetSavedPosition();
    body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    body->SetTransform(b2Vec2(static_cast<float>(saved.x), static_cast<float>(saved.y)), body->GetAngle());
}

void StateHeroSkill::Exit(UnitCharacter* /*unit*/) {}
