/*
 * Takes the pet-form hero through cool-down, wind-up and strike, with the current pose kept as the
 * unit's animation number. Execute fetches the pet record and the target afresh each frame and
 * passes both on. WindUp lands the close hit or opens the breath, then sets the attack time that
 * the cool-down reads. Breathe closes the strike for every attack type, not just the breath, by
 * returning to the cool-down.
 */
#include "game/units/states/attacks/StatePetAttack.h"

#include "engine/platform/system/VtRand.h"
#include "engine/scene/Box2dBodyData.h"
#include "game/battle/GameCamera.h"
#include "game/battle/Scene.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/SelectedPetRecord.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/StateReady.h"
#include "game/units/states/attacks/StateAttackLong.h"
#include "game/units/states/reactions/StatePetNuckDown.h"

#include <box2d/box2d.h>

namespace {

enum PetAttackType { kClose = 0, kBreath = 6 };

constexpr int kKnockAbility = 128;
constexpr int kKillHealAbility = 1024;
constexpr double kBreathTick = 0.4;
constexpr double kBreathSeconds = 1.2;
constexpr int kShakeUpDown = 6;
constexpr double kShakeSeconds = 1.5;

// A tutorial stage uses its fixed pet whatever the player has selected. Execute leaves the state
// when the result is null.
const CharacterProperty* PetRecordFor()
{
    GameDataTable* tables = GameDataTable::GetInstance();
    if (TutorialManager::IsTutorialStage())
        return tables->FindCharacter(UnitCharacter::kTutorialPetId);
    return SelectedPetRecord();
}

// min + rand() % (max - min) per mille, the random part only for a positive spread.
float PetFactor(const CharacterProperty& pet)
{
    // The maximum itself is never drawn: 900 and 1100 give a spread of 200, rolls of 900 to 1099
    // and factors of 0.9 to 1.099. Equal bounds give a constant factor.
    const int spread = pet.nearAttackMax - pet.nearAttackMin;
    const int roll = pet.nearAttackMin + (spread > 0 ? VtRand_Next() % spread : 0);
    return static_cast<float>(roll) / 1000.0f;
}

// The heal is a share of maximum health with the fraction cut off: 500 health and a killHeal of
// 0.25 give 125. Without the ability it is 0, so callers can pass the result on unconditionally.
int KillHeal(const UnitCharacter* unit, const CharacterProperty& pet)
{
    if (!unit->HasPetAbility(kKillHealAbility))
        return 0;
    return static_cast<int>(static_cast<float>(unit->GetMaxHp()) * pet.killHeal);
}

// Physics position in metres; a unit without a body yields a default point instead of failing.
VtPoint BodyPlace(const UnitBasic* unit)
{
    const b2Body* body = unit->GetBody() ? unit->GetBody()->GetBody() : nullptr;
    return body ? VtPoint{body->GetPosition().x, body->GetPosition().y} : VtPoint{};
}

// Milliseconds in the current pose as the game speed counts them: 0.3 s at speed 2 is 600.
double Elapsed(const UnitCharacter* unit)
{
    return (TimeManager::Now() - unit->GetAnimationStart()) * 1000.0 * StateCommon::GameSpeed();
}

} // namespace

StatePetAttack* StatePetAttack::Instance()
{
    static StatePetAttack instance;
    return &instance;
}

void StatePetAttack::Enter(UnitCharacter* unit)
{
    StateCommon::BeginAttack(unit, kCooling);
}

void StatePetAttack::Execute(UnitCharacter* unit)
{
    if (!unit->IsAlive())
        return;
    StateCommon::Pin(unit);
    const CharacterProperty* pet = PetRecordFor();
    if (!pet) {
        unit->GetFSM()->ChangeState(StateReady::Instance());
        return;
    }
    UnitBasic* target = unit->FindTarget();
    const bool knock = unit->HasPetAbility(kKnockAbility);
    switch (unit->GetAnimation()) {
    case kCooling:
        // The interval shrinks with game speed: 1 s at speed 2 becomes a wait of 0.5 s from the
        // last attack time.
        if (!target) {
            unit->GetFSM()->ChangeState(StateReady::Instance());
        } else if (unit->GetLastAttackTime() + pet->attackInterval / StateCommon::GameSpeed() <= TimeManager::Now()) {
            StateCommon::NextAnimation(unit, kPetWindUp);
        }
        break;
    case kPetWindUp:
        WindUp(unit, target, *pet, knock);
        break;
    case kPetStrike:
        Breathe(unit, target, *pet, knock);
        break;
    default:
        break;
    }
}

void StatePetAttack::Exit(UnitCharacter* /*unit*/) {}

void StatePetAttack::WindUp(UnitCharacter* unit, UnitBasic* target, const CharacterProperty& pet, bool knock)
{
    if (!target) {
        unit->GetFSM()->ChangeState(StateReady::Instance());
        return;
    }
    // Tested before the range, so a flyer this pet can't hit leads to shooting even when it is far
    // away.
    if ((target->GetKind() & UNIT_KIND_ENEMY_FLYER) && pet.hitsFlying == 0) {
        unit->GetFSM()->ChangeState(StateAttackLong::Instance());
        return;
    }
    const float distance = StateCommon::GetDistance(BodyPlace(target), BodyPlace(unit));
    // The distance is converted to pixels to match the range, and the unit's own size is taken
    // off. This runs on every wind-up frame, so a target that moves out of range cancels the
    // attack before any damage.
    if (distance * kPixelsPerMetreF - unit->GetSize() > pet.attackRange) {
        unit->GetFSM()->ChangeState(StateReady::Instance());
        return;
    }
    if (Elapsed(unit) < StateCommon::AnimationLength(unit, kPetWindUp))
        return;
    // The close hit lands here, at the end of the wind-up. A breath only gets its first tick time,
    // already due, and Breathe does the damage from the next frame on.
    if (pet.attackType == kClose)
        CloseHit(unit, target, pet, knock);
    else if (pet.attackType == kBreath)
        unit->SetBreathTime(TimeManager::Now());
    // A sound of -1 in the record selects the common hit sound.
    SoundManager::GetInstance()->PlaySound(pet.attackSound == -1 ? static_cast<int>(kSoundHit) : pet.attackSound);
    StateCommon::NextAnimation(unit, kPetStrike);
    // Set ahead by the length of the strike, so the cool-down counts from its end. With a 600 ms
    // strike and a 1 s interval at speed 1, the next wind-up can start 1.6 s from now.
    unit->SetLastAttackTime(TimeManager::Now() + StateCommon::AnimationLength(unit, kPetStrike) / 1000.0);
}

void StatePetAttack::CloseHit(UnitCharacter* unit, UnitBasic* target, const CharacterProperty& pet, bool knock)
{
    bool critical = false;
    const int damage =
        static_cast<int>(static_cast<float>(unit->CalculateDamage(target, 0, &critical)) * PetFactor(pet));
    // The division drops the remainder: a reach of 31 gives 0 and hits the target alone, while 70
    // gives 2 and hits an area.
    const int reach = pet.attackReach / 32;
    if (reach > 0) {
        // Radius of the area hit in metres: three quarters of the body size, converted from
        // pixels, plus the whole units of reach.
        const float size = static_cast<float>(pet.bodySize) * 0.75f / kPixelsPerMetreF + static_cast<float>(reach);
        unit->GetParentsScene()->PetAttack(unit, damage, size, KillHeal(unit, pet), pet.hitsFlying > 0, knock);
        GameCamera::GetInstance()->Shake(0, kShakeUpDown, kShakeSeconds, true);
        return;
    }
    auto* hit = dynamic_cast<UnitBox2dObject*>(target);
    if (!hit)
        return;
    // A result of zero or less counts as a kill, and only that heals the pet. The area hit instead
    // hands the heal amount to the scene.
    if (hit->TakeDamage(damage, critical, unit, true) <= 0 && unit->HasPetAbility(kKillHealAbility))
        unit->AddHp(KillHeal(unit, pet));
    hit->AddEffect(kSheetAttackEffect, VtRand_Next() % 2 != 0 ? 0 : 1, unit->GetDirection());
    if (!knock)
        return;
    // The knock-down needs a draw above the factor in thousandths: at 0.25, draws of 251 to 999
    // pass, so a larger factor makes it rarer. The health test keeps a target that just died from
    // being put into a knock-down.
    const int draw = VtRand_Next() % 1000;
    auto* character = dynamic_cast<UnitCharacter*>(target);
    if (character && draw > static_cast<int>(unit->GetStats()->specialFactor * 1000.0f) && target->GetHp() > 0)
        character->GetFSM()->ChangeState(StatePetNuckDown::Instance());
}

void StatePetAttack::Breathe(UnitCharacter* unit, UnitBasic* target, const CharacterProperty& pet, bool knock)
{
    const double now = TimeManager::Now();
    const double t = now - unit->GetAnimationStart();
    // Ticks stop after the window even if the animation runs on. With the first at 0.02 s, others
    // follow near 0.42 and 0.82 s, and the one due at 1.22 s is too late.
    if (pet.attackType == kBreath && now >= unit->GetBreathTime() && t <= kBreathSeconds) {
        bool critical = false;
        const float damage =
            static_cast<float>(unit->CalculateDamage(target, 0, &critical)) * PetFactor(pet) * PetFactor(pet);
        unit->GetParentsScene()->PetAttack(unit, static_cast<int>(damage), pet.attackReach / kPixelsPerMetreF,
                                           KillHeal(unit, pet), pet.hitsFlying > 0, knock);
        unit->SetBreathTime(now + kBreathTick);
    }
    // Reached by close attacks too, for which this is the only work done in the strike pose.
    if (t * 1000.0 >= StateCommon::AnimationLength(unit, kPetStrike))
        StateCommon::NextAnimation(unit, kCooling);
}
