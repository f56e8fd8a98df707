/*
 * Changes a character's stats, form and condition during battle. Wave and support scaling rewrite
 * the loaded stats and then set the HP from them. TransformToPet and ReturnFromPetForm switch the
 * hero's form, and m_petForm then decides whether RegenerateAndSwitchAuras runs the hero's own
 * regeneration or the pet's regeneration and auras. Slowing is shared between ApplySlow, which
 * sets the end time and a status bit, and UpdateSlow, which has to be called repeatedly to notice
 * that the time is up.
 */
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtMath.h"
#include "engine/platform/system/VtRand.h"
#include "game/battle/SceneGame.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/InfiniteModeTable.h"
#include "game/foundation/tables/StageWaveRecord.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/SelectedPetRecord.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateReady.h"
#include "game/units/states/reactions/StateFreeze.h"

#include <algorithm>
#include <box2d/box2d.h>

#include <utility>

namespace {

constexpr float kTenAngleDegrees = 0.174532925f;
constexpr int kFirstEquipmentSlotsKept = 5;
constexpr int kWaterGrowerId = 2;
constexpr float kWaterGrowth = 145.0f;
constexpr double kWaterGrowthSeconds = 0.25;
constexpr double kAuraFadeSeconds = 1.0;
constexpr int kHealEffect = 6;
constexpr int kPetFormEffect = 12;
constexpr int kPetGrowthEffect = 14;
// Terrain flags of a pet's abilities: level ground, a body angle of -10 degrees or less, of
// +10 or more, and water.
constexpr int kLevelGround = 1;
constexpr int kNegativeSlope = 2;
constexpr int kPositiveSlope = 4;
constexpr int kWater = 8;
// Columns of an infinite-mode level row: the hero-level threshold, then the army factors.
constexpr int kThresholdColumn = 1;
constexpr int kFirstFactorColumn = 2;

// Fractions are cut, not rounded: 15 times 1.5 gives 22. Scaling twice multiplies the factors,
// because the loaded stats themselves are overwritten.
void ScaleAttacks(CharacterProperty* stats, float factor)
{
    for (int32_t* attack : {&stats->nearAttackMin, &stats->nearAttackMax, &stats->longAttackMin, &stats->longAttackMax})
        *attack = static_cast<int32_t>(factor * static_cast<float>(*attack));
}

// The factor of the first row above the hero's level, 1 without one.
float SupportFactor(int armyId)
{
    // With thresholds 5, 10 and 20, level 12 takes the third row, and so does level 10, since a
    // threshold has to be above the level. This needs rows in rising order. A threshold of 0 ends
    // the table early, and a factor of 1250 means 1.25. The caller keeps armyId within the
    // columns.
    const InfiniteModeTable* table = GameDataTable::GetInstance()->GetInfiniteModeTable();
    const int level = UserDataManager::GetInstance()->GetLevel();
    const int rows = std::min(table->levelRowCount, static_cast<int32_t>(InfiniteModeTable::kMaxLevelRows));
    for (int i = 0; i < rows; ++i) {
        const int16_t* row = table->levelRows[i];
        if (row[kThresholdColumn] == 0)
            break;
        if (row[kThresholdColumn] > level)
            return row[kFirstFactorColumn + armyId] / 1000.0f;
    }
    return 1.0f;
}

// Pet aura abilities with their on-flag, fade and the support flag they clear when they end.
struct Aura {
    int ability;
    int slot;
    int fade;
};
// The slots follow the order of ClearAuraFlags' arguments: attack, defence, heal, haste. Attack
// and haste share fade 0, which DrawPetAuras shows as the ring.
const Aura kAuras[] = {
    {UnitCharacter::kAttackAura, 0, 0},
    {UnitCharacter::kHasteAura, 3, 0},
    {UnitCharacter::kDefenceAura, 1, 1},
    {UnitCharacter::kHealAura, 2, 2},
};

} // namespace

// One number packs three factors in tenths. The code 121525 splits into 12, 15 and 25: drawn at
// 1.2 times the size, 1.5 times the HP and 2.5 times the attacks. It works on the stats already
// loaded, so loading them again undoes the HP and attack factors.
void UnitCharacter::ApplyStatScale(const StageWaveRecord& entry)
{
    const int code = entry.strengthCode;
    m_drawScale = static_cast<float>(code / 10000) / 10.0f;
    m_dropBonusCode = entry.dropBonusCode;
    CharacterProperty* stats = GetStats();
    const float hpFactor = static_cast<float>(code % 10000 / 100) / 10.0f;
    stats->hp = static_cast<int32_t>(hpFactor * static_cast<float>(stats->hp));
    SetHpFromStats();
    ScaleAttacks(stats, static_cast<float>(code % 100) / 10.0f);
    // Codes from 110000 up get another pair of bar symbols; 10 in the leading digits is exactly
    // 1.0 and keeps the usual ones.
    if (m_drawScale > 1.0f) {
        m_hpBarFrame = 409;
        m_hpBarFill = 410;
    }
}

// The unit becomes a supporter and keeps the friend's record for its name plate even when its id
// is outside the army range; only the scaling is skipped then. The range test also keeps the
// column index in SupportFactor valid. The record is held as a plain pointer, so it must outlive
// the unit's drawing.
void UnitCharacter::ApplySupportScaling(SocialUser* friendRecord)
{
    m_supporter = true;
    m_supportFriend = friendRecord;
    const int id = GetId();
    if (id < 0 || id > kLastArmyId)
        return;
    const float factor = SupportFactor(id);
    CharacterProperty* stats = GetStats();
    stats->hp = static_cast<int32_t>(static_cast<float>(stats->hp) * factor);
    ScaleAttacks(stats, factor);
    SetHpFromStats();
}

// Builds a mix of pet and hero: the pet's record is loaded, then the hero's combat values are put
// back over it. Without a pet record it returns false before anything has changed.
bool UnitCharacter::ApplyPetStats(int petId)
{
    const CharacterProperty* pet = GameDataTable::GetInstance()->FindCharacter(petId);
    if (!pet) {
        VtDebug_Log("UnitCharacter : no character record for pet %d; the hero keeps its own form", petId);
        return false;
    }
    m_projectileOffset.Set(pet->awakenHpBonus, pet->awakenAttackBonus);
    // A copy, not a reference, because LoadStats is about to replace the values it is taken from.
    const CharacterProperty hero = *GetStats();
    CharacterProperty dressed = *pet;
    // The first five equipment slots have to be the hero's before the load, so that LoadStats
    // works from them. The remaining slots stay the pet's.
    std::copy(hero.equipment, hero.equipment + kFirstEquipmentSlotsKept, dressed.equipment);
    LoadStats(&dressed, 1);
    CharacterProperty* stats = GetStats();
    stats->id = hero.id;
    stats->attackRange = hero.attackRange;
    stats->nearAttackMin = hero.nearAttackMin;
    stats->nearAttackMax = hero.nearAttackMax;
    stats->longAttackMin = hero.longAttackMin;
    stats->longAttackMax = hero.longAttackMax;
    stats->attackInterval = hero.attackInterval;
    stats->defence = hero.defence;
    stats->defence2 = hero.defence2;
    // The members from the critical chance up to the special factor.
    stats->criticalChance = hero.criticalChance;
    stats->criticalDamage = hero.criticalDamage;
    stats->objectDamageBonus = hero.objectDamageBonus;
    // The pet's hp is a share in thousandths of the hero's: 800 HP with a pet value of 1500 gives
    // 1200.
    stats->hp = static_cast<int32_t>(static_cast<float>(hero.hp) * static_cast<float>(pet->hp) / 1000.0f);
    SetHpFromStats();
    return true;
}

// Does nothing for other units, a dead hero or one already in pet form. The sprite, HUD and sound
// change only after TakePetForm has succeeded, so a failed change leaves the hero looking as
// before. The HUD gets the maximum HP of the new form.
void UnitCharacter::TransformToPet()
{
    if (m_petForm || !IsAlive() || GetId() != kHeroId || GetHp() <= 0)
        return;
    const PetRecord* pet = UserDataManager::GetInstance()->GetSelectedPet();
    if (!pet || !TakePetForm(pet->dataTableId))
        return;
    SetSprite(kDrawAnimation, kPetFormRow);
    UpdateHeadHeight();
    if (SceneGame* battle = GetBattleScene()) {
        if (auto* hud = static_cast<InterfaceGame*>(battle->GetSubObject()))
            hud->SetHeroMaxHp(static_cast<float>(GetMaxHp()));
        battle->SetHeroMoveSound(SelectedPetRecord()->moveSound);
    }
    SetProtection(3.0);
    AddEffect(kSheetAttackEffect, kPetFormEffect, GetDirection());
}

// An ability counts only in pet form and only where the pet's terrain flags fit. With flags 1 and
// 8 it works on level ground and also in water at any angle; with flag 4 alone it needs a body
// angle of +10 degrees or more. A unit without a body counts as level.
bool UnitCharacter::HasPetAbility(int mask) const
{
    if (!m_petForm)
        return false;
    const CharacterProperty* pet = SelectedPetRecord();
    if (!pet)
        return false;
    const int abilities = static_cast<uint16_t>(pet->petAbilities);
    if (!(abilities & mask))
        return false;
    const b2Body* body = GetPhysicsBody();
    const float angle = body ? body->GetAngle() : 0.0f;
    int terrain = kLevelGround;
    if (angle >= kTenAngleDegrees)
        terrain = kPositiveSlope;
    else if (angle <= -kTenAngleDegrees)
        terrain = kNegativeSlope;
    return (abilities & terrain) || (IsInWater() && (abilities & kWater));
}

// The id and form choose one branch, and units other than the hero and the water grower are left
// alone.
void UnitCharacter::RegenerateAndSwitchAuras()
{
    const int id = GetId();
    if (id == kHeroId && !m_petForm)
        RegenerateHero();
    else if (id == kHeroId)
        RunPetAuras();
    else if (id == kWaterGrowerId)
        GrowInWater();
}

// The regeneration is in thousandths of the maximum HP and the interval in milliseconds: 20 with
// 500 HP adds 10. Stopping the auras here on each call clears what a pet form left behind.
void UnitCharacter::RegenerateHero()
{
    const CharacterProperty* stats = GetStats();
    const double now = TimeManager::Now();
    if (stats->hpRegen > 0 && GetHp() > 0 && now > m_nextRegenTime) {
        AddHp(static_cast<int32_t>(stats->hpRegen * GetMaxHp() / 1000.0f));
        m_nextRegenTime = now + stats->hpRegenInterval / 1000.0;
    }
    StopAuras();
}

// Setting the fades to 0 as well as stopping them makes the auras vanish at once, since
// DrawPetAuras draws whatever value the tweens hold.
void UnitCharacter::StopAuras()
{
    std::fill(std::begin(m_auraOn), std::end(m_auraOn), false);
    for (Tween& fade : m_auraTween) {
        fade.Stop();
        fade.SetCurrent(0.0, 0.0);
    }
}

void UnitCharacter::RunPetAuras()
{
    for (Tween& fade : m_auraTween)
        fade.Update();
    const double now = TimeManager::Now();
    const CharacterProperty* pet = SelectedPetRecord();
    // petRegen is a plain fraction of the maximum HP, unlike the hero's thousandths. The next time
    // is shared with the hero's own regeneration, so changing form does not bring an extra heal
    // early.
    if (pet && HasPetAbility(kRegeneration) && GetHp() > 0 && now > m_nextRegenTime) {
        AddHp(static_cast<int32_t>(static_cast<float>(GetMaxHp()) * pet->petRegen));
        m_nextRegenTime = now + pet->petRegenInterval / 1000.0;
    }
    for (const Aura& aura : kAuras) {
        const bool has = HasPetAbility(aura.ability);
        // Only a change gets past this test; otherwise the fade would be started afresh on each
        // call and never finish.
        if (has == m_auraOn[aura.slot])
            continue;
        m_auraOn[aura.slot] = has;
        Tween& fade = m_auraTween[aura.fade];
        // Starting from the current value lets an aura that returns halfway through its fade
        // continue from there without a jump.
        fade.Start(fade.GetX(), 0.0f, has ? 1.0f : 0.0f, 0.0f, kAuraFadeSeconds, 0);
        if (has)
            continue;
        if (SceneGame* battle = GetBattleScene())
            battle->ClearAuraFlags(aura.slot == 0, aura.slot == 1, aura.slot == 2, aura.slot == 3);
    }
}

// The tween is restarted only when its end differs from the wanted one, that is, on entering or
// leaving the water. Out of water it runs back to 0, where the sine is 0 and the scale is 1 again.
void UnitCharacter::GrowInWater()
{
    const float target = IsInWater() ? kWaterGrowth : 0.0f;
    if (m_waterTween.GetEnd().x != target)
        m_waterTween.Start(m_waterTween.GetX(), 0.0f, target, 0.0f, kWaterGrowthSeconds, 0);
    m_waterTween.Update();
    m_drawScale = static_cast<float>(1.0 + 0.65 * VtMath::GetInstance()->Sin(m_waterTween.GetX()));
}

// While the slow lasts, a unit in water is put into StateFreeze, and the state test keeps it from
// entering that state again on each call. Once the time is up or the HP is gone, the normal time
// scale returns; the status bit makes that happen only once.
void UnitCharacter::UpdateSlow()
{
    if (GetHp() > 0 && TimeManager::Now() < m_slowUntil) {
        if (IsInWater() && m_fsm->GetCurrentState() != StateFreeze::Instance())
            m_fsm->ChangeState(StateFreeze::Instance());
        return;
    }
    if (m_statusBits & kSlowed) {
        SetTimeScale(1.0f);
        ClearStatusBit(kSlowed);
    }
}

// m_healOn still holds the previous call's value here, so the call that switches healing on only
// starts the clock. Switched on at 10 with an interval of 2, the first heal comes at 12.
void UnitCharacter::HealOverTime(bool on, double interval, float fraction)
{
    const double now = TimeManager::Now();
    if (!m_healOn) {
        m_nextHealTime = now + interval;
    } else if (now >= m_nextHealTime) {
        AddHp(static_cast<int32_t>(static_cast<float>(GetMaxHp()) * fraction));
        AddEffect(kSheetEffect, kHealEffect, GetDirection());
        m_nextHealTime = now + interval;
    }
    m_healOn = on;
}

// A factor of 0.3 leaves the unit at 0.7 of its speed. A new slow during an old one replaces the
// factor and the end time instead of adding to them, and the ice keeps its layout because the bit
// is already set.
void UnitCharacter::ApplySlow(float factor, double seconds)
{
    m_slowFactor = factor;
    m_slowUntil = TimeManager::Now() + seconds;
    SetTimeScale(1.0f - factor);
    if (!(m_statusBits & kSlowed)) {
        // Flyers spread the shards over their full width, others over half. The lower limit of 1
        // keeps the modulo valid for very small units. A span of 40 gives offsets from -20 to 19.
        const int span =
            std::max(1, static_cast<int>((GetKind() & UNIT_KIND_ENEMY_FLYER) ? GetWidth() : GetWidth() / 2));
        const int height = std::max(1, static_cast<int>(GetHeight()));
        for (VtPoint& shard : m_iceShards)
            shard.Set(VtRand_Next() % span - span / 2, VtRand_Next() % height - height / 2);
        // Swapping only reorders the pieces, so none is lost or doubled; picking the same index
        // twice changes nothing.
        for (int swap = 0; swap < 4; ++swap)
            std::swap(m_icePieces[VtRand_Next() % 4], m_icePieces[VtRand_Next() % 4]);
        m_iceAngle = static_cast<float>(VtRand_Next() % 360);
        m_statusTween.Start(0.0f, 0.0f, 1.0f, 0.0f, 0.65f, 0);
    }
    m_statusBits |= kSlowed;
}

// Returns early when none of the bits is set, since the fade-out would otherwise begin again from
// full opacity. DrawIce reads the tween's x, which runs here from 1 to 0.
void UnitCharacter::ClearStatusBit(int bits)
{
    if (!(m_statusBits & bits))
        return;
    m_statusBits &= ~bits;
    m_statusTween.Start(1.0f, 1.0f, 0.0f, 1.0f, 0.3f, 0);
}

void UnitCharacter::ShowPetGrowthEffect()
{
    AddEffect(kSheetAttackEffect, kPetGrowthEffect, GetDirection());
}

void UnitCharacter::ReturnFromPetForm()
{
    m_petForm = false;
    LoadStats(GameDataTable::GetInstance()->FindCharacter(kHeroId), UserDataManager::GetInstance()->GetLevel());
    SetSprite(kDrawAnimation, 0);
    AddEffect(kSheetAttackEffect, kPetFormEffect, GetDirection());
    SceneGame* battle = GetBattleScene();
    if (battle)
        battle->ClearAuraFlags(true, true, true, true);
    // Needs the sprite set above; the HUD call below likewise needs the stats already loaded.
    UpdateHeadHeight();
    if (battle) {
        if (auto* hud = static_cast<InterfaceGame*>(battle->GetSubObject()))
            hud->SetHeroMaxHp(static_cast<float>(GetMaxHp()));
        battle->SetHeroMoveSound(kSoundHeroMove);
    }
    m_fsm->ChangeState(StateReady::Instance());
}
