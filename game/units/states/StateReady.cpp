/*
 * Keeps the hero standing until a target turns up, then picks the attack by reach. Execute pins
 * the body once it has a contact, looks for a target and lets PetAttacks choose between the pet's
 * attack and the long one. The found flag sits in the one shared state object and not on the unit,
 * so it outlives the change of state and is cleared at the hero's next Execute here.
 */
#include "game/units/states/StateReady.h"

#include "engine/scene/Box2dBodyData.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/units/SelectedPetRecord.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/attacks/StateAttackLong.h"
#include "game/units/states/attacks/StatePetAttack.h"

#include <box2d/box2d.h>

namespace {

// The record the pet form attacks with: character 140 on the tutorial stage when it exists,
// else the selected pet's; null out of pet form.
const CharacterProperty* PetRecordOf(const UnitCharacter* hero)
{
    if (!hero->IsPetForm())
        return nullptr;
    GameDataTable* tables = GameDataTable::GetInstance();
    if (TutorialManager::GetInstance()->IsTutorialStage()) {
        if (const CharacterProperty* tutorialPet = tables->FindCharacter(UnitCharacter::kTutorialPetId))
            return tutorialPet;
    }
    return SelectedPetRecord();
}

VtPoint BodyCentre(const UnitBasic* unit)
{
    const b2Body* body = unit->GetBody() ? unit->GetBody()->GetBody() : nullptr;
    return body ? VtPoint{body->GetPosition().x, body->GetPosition().y} : VtPoint{};
}

bool PetAttacks(const UnitCharacter* hero, const UnitBasic* target)
{
    // A false result does not call the attack off: Execute then uses the long attack, as it does
    // when the hero is not in pet form.
    const CharacterProperty* pet = PetRecordOf(hero);
    if (!pet || pet->attackRange <= 0)
        return false;
    // The gap in pixels between the two centres, less the hero's size: centres 150 pixels apart
    // and a size of 30 leave 120, which a range of 120 still covers.
    const float reach = StateCommon::GetDistance(BodyCentre(target), BodyCentre(hero)) *
                            static_cast<float>(StateCommon::kPixelsPerMetre) -
                        hero->GetSize();
    return reach <= pet->attackRange && (!(target->GetKind() & UNIT_KIND_ENEMY_FLYER) || pet->hitsFlying != 0);
}

} // namespace

StateReady* StateReady::Instance()
{
    static StateReady instance;
    return &instance;
}

void StateReady::Enter(UnitCharacter* unit)
{
    if (unit->GetAnimation() != 0)
        unit->SetAnimation(0);
    if (b2Body* body = unit->GetPhysicsBody())
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    unit->SaveBodyPlace();
}

void StateReady::Execute(UnitCharacter* unit)
{
    // Returning here also keeps other units from clearing the hero's flag.
    if (unit->GetId() != UnitCharacter::kHeroId)
        return;
    unit->SetDirection(1);
    m_targetFound = false;
    const b2Body* body = unit->GetPhysicsBody();
    for (const b2Fixture* fixture = body ? body->GetFixtureList() : nullptr; fixture; fixture = fixture->GetNext()) {
        if (fixture->IsSensor())
            continue;
        // The contact list belongs to the whole body, so the first solid fixture settles the
        // matter. Without a contact the saved place is renewed and so follows a body that is still
        // moving.
        if (fixture->GetBody()->GetContactList()) {
            StateCommon::Pin(unit);
            break;
        }
        unit->SaveBodyPlace();
    }
    const UnitBasic* target = unit->FindTarget();
    if (!target)
        return;
    if (PetAttacks(unit, target))
        unit->GetFSM()->ChangeState(StatePetAttack::Instance());
    else
        unit->GetFSM()->ChangeState(StateAttackLong::Instance());
    m_targetFound = true;
}

void StateReady::Exit(UnitCharacter* /*unit*/) {}
