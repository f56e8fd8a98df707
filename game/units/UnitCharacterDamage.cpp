#include "game/units/UnitCharacter.h"

#include "engine/platform/system/VtRand.h"
#include "game/battle/SceneGame.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateReady.h"

namespace {

constexpr int kNearAttack = 0;
constexpr int kLongAttack = 1;
constexpr float kHeroDefenceBase = 350.0f;
constexpr float kArmyDefenceBase = 700.0f;
constexpr int kDefaultHeroMoveSound = 30;
constexpr int kPetFormEffect = 12;

const CharacterProperty* SelectedPetRecord()
{
    const PetRecord* pet = UserDataManager::GetInstance()->GetSelectedPet();
    return pet ? GameDataTable::GetInstance()->FindCharacter(pet->dataTableId) : nullptr;
}

// minimum + rand() % (maximum - minimum), the random part left out for no spread.
float Roll(int32_t minimum, int32_t maximum)
{
    const int32_t spread = maximum - minimum;
    return static_cast<float>(spread > 0 ? minimum + VtRand_Next() % spread : minimum);
}

// d less its share, never below 0.
float Cut(float damage, float share)
{
    const float rest = damage - damage * share;
    return rest < 0.0f ? 0.0f : rest;
}

// The hit effect of set 164 that an attacker's strike leaves, or -1.
int HitEffectOf(int attackerId)
{
    switch (attackerId) {
    case 0:
        return 13;
    case 1:
        return 2 + VtRand_Next() % 2;
    case 2:
        return VtRand_Next() % 2;
    case 12:
    case 14:
        return 5 + VtRand_Next() % 2;
    case 13:
        return 7 + VtRand_Next() % 2;
    default:
        return -1;
    }
}

} // namespace

int UnitCharacter::CalculateDamage(UnitBasic* target, int attackKind, bool* critical)
{
    *critical = false;
    const CharacterProperty* stats = GetStats();
    float damage = 0.0f;
    if (attackKind == kNearAttack)
        damage = Roll(stats->nearAttackMin, stats->nearAttackMax);
    else if (attackKind == kLongAttack)
        damage = Roll(stats->longAttackMin, stats->longAttackMax);
    damage += damage * GetAttackBoost();
    if (IsPetAttackSupported() && GetId() != kHeroId) {
        if (const CharacterProperty* pet = SelectedPetRecord())
            damage += damage * pet->petAttackBonus;
    }
    if (VtRand_Next() % 1000 < stats->criticalChance) {
        *critical = true;
        damage *= 1.5f + stats->criticalDamage / 1000.0f;
    }
    if (!target || !(target->GetKind() & UNIT_KIND_ALLY))
        return static_cast<int>(damage);

    const float guard = target->GetGuard();
    if (guard > 0.0f)
        damage = Cut(damage, guard);
    const float defence = target->GetStats() ? target->GetStats()->defence : 0.0f;
    if (target->GetId() == kHeroId)
        return static_cast<int>(
            Cut(damage, (1.0f - kHeroDefenceBase / (defence + kHeroDefenceBase)) * 100.0f / 100.0f));
    const auto* ally = dynamic_cast<const UnitCharacter*>(target);
    const CharacterProperty* pet = SelectedPetRecord();
    if (ally && ally->IsPetDefenceOn() && pet && pet->petDefenceBonus > 0.0f)
        damage = Cut(damage, pet->petDefenceBonus);
    return static_cast<int>(Cut(damage, (1.0f - kArmyDefenceBase / (defence + kArmyDefenceBase)) * 100.0f / 100.0f));
}

void UnitCharacter::StrikeTarget(UnitBox2dObject* target, int attackKind)
{
    if (!target)
        return;
    bool critical = false;
    float damage = static_cast<float>(CalculateDamage(target, attackKind, &critical));
    if (GetId() == kHeroId && (target->GetKind() & UNIT_KIND_SPILLING_OBJECT)) {
        if (const CharacterProperty* hero = GameDataTable::GetInstance()->FindCharacter(kHeroId))
            damage *= hero->objectDamageBonus;
    }
    target->TakeDamage(static_cast<int32_t>(damage), critical, this, true);
    const int effect = HitEffectOf(GetId());
    if (effect >= 0)
        target->AddEffect(kHitEffectSprite, effect, GetDirection());
}

void UnitCharacter::ReturnFromPetForm()
{
    m_petForm = false;
    LoadStats(GameDataTable::GetInstance()->FindCharacter(kHeroId), UserDataManager::GetInstance()->GetLevel());
    SetSprite(kDrawAnimation, 0);
    AddEffect(kHitEffectSprite, kPetFormEffect, GetDirection());
    SceneGame* battle = GetBattleScene();
    if (battle)
        battle->ClearAuraFlags(true, true, true, true);
    UpdateHeadHeight();
    if (battle) {
        if (auto* hud = static_cast<InterfaceGame*>(battle->GetSubObject()))
            hud->SetHeroMaxHp(static_cast<float>(GetMaxHp()));
        battle->SetHeroMoveSound(kDefaultHeroMoveSound);
    }
    m_fsm->ChangeState(StateReady::Instance());
}
