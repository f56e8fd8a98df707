/*
 * Turns one attack into a number, then into a Hit, then into a blow on the target. Damage works in
 * a fixed order: range roll, attack boost, pet bonus, critical, and last the target's shield,
 * which therefore sees the fully raised value. Land builds on Roll, and Roll on Damage.
 */
#include "game/units/UnitStrike.h"

#include "engine/platform/system/VtRand.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/units/SelectedPetRecord.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"

namespace {

constexpr int kNearAttack = 0;
constexpr int kLongAttack = 1;

// minimum + rand() % (maximum - minimum), the random part left out for no spread.
float RollBetween(int32_t minimum, int32_t maximum)
{
    // The maximum itself is not reached when there is a spread: 10 and 15 give at most 14. The
    // test also keeps equal limits from causing a modulo by zero.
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

int UnitStrike::Damage(UnitBasic* target, int attackKind, bool* critical) const
{
    *critical = false;
    const CharacterProperty* stats = m_striker.GetStats();
    float damage = 0.0f;
    if (attackKind == kNearAttack)
        damage = RollBetween(stats->nearAttackMin, stats->nearAttackMax);
    else if (attackKind == kLongAttack)
        damage = RollBetween(stats->longAttackMin, stats->longAttackMax);
    // The bonuses compound: 100 with a boost of 0.2 becomes 120, and a pet bonus of 0.1 then makes
    // it 132.
    damage += damage * m_striker.GetAttackBoost();
    if (m_striker.IsPetAttackSupported() && m_striker.GetId() != UnitBox2dObject::kHeroId) {
        if (const CharacterProperty* pet = SelectedPetRecord())
            damage += damage * pet->petAttackBonus;
    }
    // Chance and critical damage are in thousandths: a chance of 250 succeeds on rolls 0 to 249,
    // and a critical damage of 300 multiplies by 1.8.
    if (VtRand_Next() % 1000 < stats->criticalChance) {
        *critical = true;
        damage *= 1.5f + stats->criticalDamage / 1000.0f;
    }
    // A target of another class, or null, has no shield to ask and takes the damage as rolled. The
    // cast to int drops the fraction.
    const auto* unit = dynamic_cast<const UnitBox2dObject*>(target);
    return static_cast<int>(unit ? unit->ShieldedDamage(damage, true) : damage);
}

Hit UnitStrike::Roll(UnitBasic* target, int attackKind) const
{
    Hit hit;
    hit.damage = static_cast<float>(Damage(target, attackKind, &hit.critical));
    hit.attacker = &m_striker;
    return hit;
}

void UnitStrike::Land(UnitBox2dObject* target, int attackKind) const
{
    if (!target)
        return;
    Hit hit = Roll(target, attackKind);
    if (m_striker.GetId() == UnitBox2dObject::kHeroId)
        hit.kind = HitKind::kHeroBlow;
    target->TakeHit(hit, true);
    const int effect = HitEffectOf(m_striker.GetId());
    if (effect >= 0)
        target->AddEffect(kSheetAttackEffect, effect, m_striker.GetDirection());
}
