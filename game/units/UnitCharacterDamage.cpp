/*
 * Works out what a character's strike does and hands it to the target, and gives the hero its own
 * form back after a pet form. A strike runs from StrikeTarget through RollHit to CalculateDamage,
 * which rolls from the attacker's stats, then into the target's TakeHit. Damage stays a float
 * until the end, where it is cut to a whole number.
 */
#include "engine/platform/system/VtRand.h"
#include "game/battle/SceneGame.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/units/SelectedPetRecord.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateReady.h"

namespace {

constexpr int kNearAttack = 0;
constexpr int kLongAttack = 1;
constexpr int kPetFormEffect = 12;

// minimum + rand() % (maximum - minimum), the random part left out for no spread.
float Roll(int32_t minimum, int32_t maximum)
{
    // Bounds 10 and 15 give 10 to 14, so the maximum itself is not reached. Equal or reversed
    // bounds give the minimum, which also avoids a modulo by zero.
    const int32_t spread = maximum - minimum;
    return static_cast<float>(spread > 0 ? minimum + VtRand_Next() % spread : minimum);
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

// The boosts multiply one another: a roll of 100 with attack boost 0.2 and pet bonus 0.1 gives
// 120, then 132. The target's ShieldedDamage comes last and so sees the critical damage too. An
// attack kind other than the two known ones yields a base of 0.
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
    // The chance is in thousandths: 250 succeeds for the rolls 0 to 249, a quarter of them.
    if (VtRand_Next() % 1000 < stats->criticalChance) {
        *critical = true;
        // With criticalDamage 500 the factor is 1.5 + 0.5, so 132 becomes 264.
        damage *= 1.5f + stats->criticalDamage / 1000.0f;
    }
    // The cast gives null for a null target or one of another type, and the damage then passes
    // unreduced.
    const auto* unit = dynamic_cast<const UnitBox2dObject*>(target);
    return static_cast<int>(unit ? unit->ShieldedDamage(damage, true) : damage);
}

Hit UnitCharacter::RollHit(UnitBasic* target, int attackKind)
{
    Hit hit;
    hit.damage = static_cast<float>(CalculateDamage(target, attackKind, &hit.critical));
    hit.attacker = this;
    return hit;
}

void UnitCharacter::StrikeTarget(UnitBox2dObject* target, int attackKind)
{
    if (!target)
        return;
    Hit hit = RollHit(target, attackKind);
    if (GetId() == kHeroId)
        hit.kind = HitKind::kHeroBlow;
    target->TakeHit(hit, true);
    const int effect = HitEffectOf(GetId());
    if (effect >= 0)
        target->AddEffect(kSheetAttackEffect, effect, GetDirection());
}

// The stats are loaded before the HUD reads the maximum HP, and the state changes last, so
// StateReady is entered with the hero's values in place.
void UnitCharacter::ReturnFromPetForm()
{
    m_petForm = false;
    LoadStats(GameDataTable::GetInstance()->FindCharacter(kHeroId), UserDataManager::GetInstance()->GetLevel());
    SetSprite(kDrawAnimation, 0);
    AddEffect(kSheetAttackEffect, kPetFormEffect, GetDirection());
    SceneGame* battle = GetBattleScene();
    if (battle)
        battle->ClearAuraFlags(true, true, true, true);
    UpdateHeadHeight();
    if (battle) {
        if (auto* hud = static_cast<InterfaceGame*>(battle->GetSubObject()))
            hud->SetHeroMaxHp(static_cast<float>(GetMaxHp()));
        battle->SetHeroMoveSound(kSoundHeroMove);
    }
    m_fsm->ChangeState(StateReady::Instance());
}
