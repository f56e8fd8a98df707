/*
 * Turns a hit on a battle unit into lost HP and the consequences of that loss. A hit enters
 * through TakeHit, where DamageOf applies shields and bonuses, or straight through TakeDamage,
 * which skips both. TakeDamage books the score, lets guards and blocks cut the damage, lowers the
 * HP and ends in Fall at zero or below, else in Survive. The order matters: the score and the
 * hero's reaction use the HP and damage as they stood before blocks and subtraction. Battle
 * totals, experience and kill counts go to shared singletons, so one hit changes state far outside
 * the unit.
 */
#include "engine/platform/system/VtRand.h"
#include "game/battle/GameCamera.h"
#include "game/battle/SceneGame.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/InfiniteModeTable.h"
#include "game/foundation/tables/LevelUpRow.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/units/SelectedPetRecord.h"
#include "game/units/UnitBox2dObject.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/states/reactions/StateArmyDeath.h"
#include "game/units/states/reactions/StateEnermyDeath.h"
#include "game/units/states/reactions/StateHeroDeath.h"

namespace {

// The hero's guarding pose and the blocking pose of ids 5 and 17: hits are ignored or cut.
constexpr int kGuardAnimation = 4;
constexpr double kShakeSeconds = 0.4;
constexpr float kLowHpShare = 0.3f;
constexpr float kSlowMotionStart = 0.15f;
constexpr double kSlowMotionSeconds = 3.0;
constexpr int kWaterBlockerId = 2;
// Entry of the infinite-mode score table for spilling objects; enemies 12-24 use entry id - 12.
constexpr int kObjectScoreEntry = 12;
constexpr int kFirstScoredEnemy = 12;
constexpr int kLastScoredEnemy = 24;
constexpr double kLateKillSeconds = 900.0;
constexpr int kExpUpgradeRow = 5;
constexpr int kExpUpgrade = 5;
constexpr int kDailyKillMission = 0;
constexpr int kSpecialWorld = 100;
constexpr int kNotCountedIdBits = 0x40 | 0x80;
constexpr float kHeroDefenceBase = 350.0f;
constexpr float kArmyDefenceBase = 700.0f;

// 2 to 5 by the hit's share of the maximum in percent.
int ShakeLevel(int32_t damage, int32_t maxHp)
{
    // Widened to 64 bits so that damage * 100 cannot overflow; maxHp must not be zero. The
    // division drops the fraction: 49 of 1000 HP is 4 percent and gives level 2, 50 is 5 percent
    // and gives level 3.
    const int64_t percent = static_cast<int64_t>(damage) * 100 / maxHp;
    if (percent <= 4)
        return 2;
    if (percent <= 8)
        return 3;
    if (percent <= 10)
        return 4;
    return 5;
}

// d less its share, never below 0.
float Cut(float damage, float share)
{
    // A share above 1 would make the rest negative, and negative damage would raise the HP, hence
    // the floor.
    const float rest = damage - damage * share;
    return rest < 0.0f ? 0.0f : rest;
}

// The hero record's factor against objects; 1 without the record.
float HeroObjectBonus()
{
    const CharacterProperty* hero = GameDataTable::GetInstance()->FindCharacter(UnitBox2dObject::kHeroId);
    return hero ? hero->objectDamageBonus : 1.0f;
}

bool IsShot(HitKind kind)
{
    return kind == HitKind::kShot || kind == HitKind::kHeroShot;
}

// Callers test the result for null and then go on without the stage's factor.
const StageRecord* CurrentStage()
{
    const StageMapData* map = StageMapData::GetInstance();
    return StageTable::GetInstance()->FindStage(map->GetWorld(), map->GetStage());
}

InterfaceGame* HudOf(SceneGame* battle)
{
    return battle ? static_cast<InterfaceGame*>(battle->GetSubObject()) : nullptr;
}

// Kill experience before the map's reward factor.
int32_t KillExp(const UnitBasic& killed)
{
    if (TutorialManager::GetInstance()->IsTutorialStage())
        return 0;
    // From this play time on a kill is worth a flat 1, whatever the enemy's level or the player's
    // upgrade.
    if (StageMapData::GetInstance()->GetPlayTime() >= kLateKillSeconds)
        return 1;
    const CharacterProperty* stats = killed.GetStats();
    // The reward grows with the level and the upgrade adds thousandths. A reward of 10 at level 4
    // gives 50; a row effect of 20 with upgrade 5 adds 100/1000 of that, so 55. A unit without
    // stats gives 0.
    float exp = static_cast<float>(stats ? stats->GetExpReward() * (1 + killed.GetLevel()) : 0);
    const LevelUpRow* row = GameDataTable::GetInstance()->GetLevelUpRow(kExpUpgradeRow);
    const int upgrade = UserDataManager::GetInstance()->GetPlayerValues()->heroUpgrades[kExpUpgrade];
    if (row)
        exp = exp + exp * (static_cast<float>(row->effectPerLevel * upgrade) / 1000.0f);
    return static_cast<int32_t>(exp);
}

} // namespace

int32_t UnitBox2dObject::TakeHit(const Hit& hit, bool dyingAllowed)
{
    return TakeDamage(DamageOf(hit), hit.critical, hit.attacker, dyingAllowed);
}

int32_t UnitBox2dObject::DamageOf(const Hit& hit) const
{
    float damage = hit.damage;
    // Shots alone are shielded here, and the result is cut to a whole number before the object
    // bonus multiplies it. Other hit kinds get no shield cut from this method.
    if (IsShot(hit.kind))
        damage = static_cast<float>(static_cast<int>(ShieldedDamage(damage, false)));
    const bool heroBlow = hit.kind == HitKind::kHeroShot || hit.kind == HitKind::kHeroBlow;
    if (hit.kind == HitKind::kSkillOnBase || (heroBlow && (GetKind() & UNIT_KIND_SPILLING_OBJECT)))
        damage *= HeroObjectBonus();
    return static_cast<int32_t>(damage);
}

// Applies the cuts one after another, each to what the last one left: guard, then the pet's bonus
// for allies other than the hero, then defence. Units that are not allies take the full damage.
float UnitBox2dObject::ShieldedDamage(float damage, bool percentShare) const
{
    if (!(GetKind() & UNIT_KIND_ALLY))
        return damage;
    const float guard = GetGuard();
    if (guard > 0.0f)
        damage = Cut(damage, guard);
    float base = kHeroDefenceBase;
    if (GetId() != kHeroId) {
        const auto* character = dynamic_cast<const UnitCharacter*>(this);
        const CharacterProperty* pet = SelectedPetRecord();
        if (character && character->IsPetDefenceOn() && pet && pet->petDefenceBonus > 0.0f)
            damage = Cut(damage, pet->petDefenceBonus);
        base = kArmyDefenceBase;
    }
    const float defence = GetStats() ? GetStats()->defence : 0.0f;
    // Equals defence / (defence + base), so added defence brings ever smaller gains and the share
    // stays below 1. With the army base of 700, a defence of 700 turns 100 damage into 50; the
    // hero reaches that half at 350.
    float share = 1.0f - base / (defence + base);
    if (percentShare)
        share = share * 100.0f / 100.0f;
    return Cut(damage, share);
}

// Returns the HP left after the hit; a hit that is ignored returns the HP unchanged.
int32_t UnitBox2dObject::TakeDamage(int32_t damage, bool critical, UnitBasic* attacker, bool dyingAllowed)
{
    const int32_t hpBefore = GetHp();
    // Booked before the guard and block tests, so a hit that the hero guards off still enters the
    // total at full size.
    BookDamageScore(damage, hpBefore);
    if (m_id == kHeroId) {
        if (GetAnimation() == kGuardAnimation || TimeManager::Now() <= m_protectUntil)
            return hpBefore;
        ReactToHeroHit(damage, hpBefore, GetMaxHp());
    }
    if ((m_kind & UNIT_KIND_SPILLING_OBJECT) && !BookObjectHit(damage))
        return hpBefore;
    damage = ApplyBlocks(damage);
    if (m_kind & UNIT_KIND_SPILLING_OBJECT) {
        if (const StageRecord* stage = CurrentStage())
            damage = static_cast<int32_t>(static_cast<float>(damage) * stage->objectDamageFactor);
    }
    // A unit already at 0 HP skips this block, so further hits cannot run Fall again and reward
    // the same kill twice.
    if (hpBefore > 0) {
        AddHp(-damage);
        if (GetHp() < 1)
            Fall(dyingAllowed);
        else
            Survive(damage, attacker);
        // Tested after Fall, so a critical hit that kills still starts its mark.
        if (critical && (m_kind & UNIT_KIND_ENEMY))
            StartCriticalMark();
    }
    return GetHp();
}

void UnitBox2dObject::BookDamageScore(int32_t damage, int32_t hpBefore) const
{
    UserDataManager* user = UserDataManager::GetInstance();
    // Hits on enemies and spilling objects raise the battle total, hits on other units lower it.
    if (!(m_kind & (UNIT_KIND_ENEMY | UNIT_KIND_SPILLING_OBJECT))) {
        user->AddBattleDamage(-damage);
        return;
    }
    if (hpBefore <= 0)
        return;
    const int worldsAbove = StageMapData::GetInstance()->GetWorld() - 4;
    if (worldsAbove < 0) {
        user->AddBattleDamage(damage);
        return;
    }
    // World 4 gives 0.4 + 1, cut to 1; world 10 gives 1.0 + 1 = 2 and world 20 gives 3, so the
    // factor goes up by one at every tenth world.
    const int factor = static_cast<int>((worldsAbove * 10 + 40) / 100.0f + 1.0f);
    user->AddBattleDamage(damage * factor);
}

// Must run before the HP is lowered, because it works out the share after the hit from hpBefore
// and the damage.
void UnitBox2dObject::ReactToHeroHit(int32_t damage, int32_t hpBefore, int32_t maxHp) const
{
    const int level = ShakeLevel(damage, maxHp);
    GameCamera::GetInstance()->Shake(level, level, kShakeSeconds, false);
    const float before = static_cast<float>(hpBefore) / static_cast<float>(maxHp);
    const float after = static_cast<float>(hpBefore - damage) / static_cast<float>(maxHp);
    if (after > kLowHpShare)
        return;
    if (InterfaceGame* hud = HudOf(GetBattleScene()))
        hud->FlashDamage();
    // Slow motion starts when a hit crosses the mark, while the flash comes with each hit that
    // ends at or under it. With a maximum of 1000, going from 350 to 250 gives both, and from 250
    // to 200 the flash alone.
    if (before > kLowHpShare) {
        UserDataManager* user = UserDataManager::GetInstance();
        const float speed = user->GetOptions()->optionValue * user->GetGameSpeed();
        TimeManager::GetInstance()->StartTimeScale(kSlowMotionStart * speed, speed, kSlowMotionSeconds,
                                                   Tween::kEaseInOut);
    }
}

// Tells TakeDamage whether the object may lose HP. In infinity mode each hit pays a fixed score
// and wears nothing down; otherwise the counter gets the damage times the stage's factor, taken
// before ApplyBlocks.
bool UnitBox2dObject::BookObjectHit(int32_t damage)
{
    const SceneGame* battle = GetBattleScene();
    if (battle && battle->IsInfinityMode()) {
        UserDataManager::GetInstance()->AddInfiniteScore(
            GameDataTable::GetInstance()->GetInfiniteModeTable()->values[kObjectScoreEntry]);
        StartHitShake();
        return false;
    }
    if (const StageRecord* stage = CurrentStage())
        UserDataManager::GetInstance()->AddThirdBattleCounter(
            static_cast<int32_t>(static_cast<float>(damage) * stage->objectDamageFactor));
    return true;
}

// The ids differ, so at most one blocker applies, and the cut comes from that id's table record. A
// specialFactor of 0.25 on 200 damage leaves 150; a factor of 1 or more leaves 0.
int32_t UnitBox2dObject::ApplyBlocks(int32_t damage)
{
    struct Block {
        int id;
        int effect;
    };
    static const Block kBlocks[] = {{5, 15}, {17, 16}};
    int blockerId = -1;
    for (const Block& block : kBlocks) {
        if (m_id == block.id && GetAnimation() == kGuardAnimation) {
            SoundManager::GetInstance()->PlaySound(kSoundBlock);
            AddEffect(kSheetAttackEffect, block.effect, GetDirection());
            blockerId = block.id;
        }
    }
    const auto* character = dynamic_cast<const UnitCharacter*>(this);
    if (m_id == kWaterBlockerId && character && character->IsInWater())
        blockerId = kWaterBlockerId;
    const CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(blockerId);
    if (blockerId < 0 || !record)
        return damage;
    const float rest = static_cast<float>(damage) - static_cast<float>(damage) * record->specialFactor;
    return rest > 0.0f ? static_cast<int32_t>(rest) : 0;
}

// Pet form takes a fatal hit by changing back instead of dying, and units that are not characters
// lose their alive flag at once. With dyingAllowed false a character gets no death state or sound,
// yet an enemy's experience and kill are still booked.
void UnitBox2dObject::Fall(bool dyingAllowed)
{
    auto* character = dynamic_cast<UnitCharacter*>(this);
    if (m_petForm && character) {
        character->ReturnFromPetForm();
    } else if (!(m_kind & UNIT_KIND_CHARACTERS)) {
        SetAlive(false);
    } else {
        if (dyingAllowed && character) {
            if (m_id == kHeroId) {
                character->GetFSM()->ChangeState(StateHeroDeath::Instance());
            } else if (m_kind & UNIT_KIND_ALLY) {
                character->GetFSM()->ChangeState(StateArmyDeath::Instance());
                SoundManager::GetInstance()->PlaySound(kSoundArmyDeath);
            } else {
                character->GetFSM()->ChangeState(StateEnermyDeath::Instance());
                SoundManager::GetInstance()->PlaySound(kSoundEnemyDeath);
            }
        }
        if (m_kind & UNIT_KIND_ENEMY) {
            const int32_t exp = KillExp(*this);
            UserDataManager::GetInstance()->AddBattleExp(exp);
            if (SceneGame* battle = GetBattleScene())
                battle->AddKillExp(exp);
        }
    }
    if (!m_petForm && (m_kind & UNIT_KIND_SPILLING_OBJECT))
        StageMapData::GetInstance()->CountDestroyedObject();
    // Ids with bit 0x40 or 0x80 set, such as 70 (0x46), bring no kill count, score or mission
    // progress.
    if ((m_kind & UNIT_KIND_ENEMY) && !(m_id & kNotCountedIdBits))
        RewardKill();
}

void UnitBox2dObject::RewardKill()
{
    UserDataManager* user = UserDataManager::GetInstance();
    user->CountKill(m_id);
    // The range test keeps the index from 0 to 12. Enemy 24 reads entry 12, the one spilling
    // objects use too.
    if (m_id >= kFirstScoredEnemy && m_id <= kLastScoredEnemy)
        user->AddInfiniteScore(GameDataTable::GetInstance()->GetInfiniteModeTable()->values[m_id - kFirstScoredEnemy]);
    if (StageMapData::GetInstance()->GetWorld() != kSpecialWorld)
        OnedayMissionProcess::GetInstance()->AddProgress(kDailyKillMission, m_id, 1);
}

void UnitBox2dObject::Survive(int32_t damage, UnitBasic* attacker)
{
    if (m_id == kHeroId && attacker) {
        const auto* hero = dynamic_cast<const UnitCharacter*>(this);
        auto* striker = dynamic_cast<UnitBox2dObject*>(attacker);
        const CharacterProperty* record = SelectedPetRecord();
        // Reflects a share of the damage left after the blocks: petReflect 0.25 on 40 sends back
        // 10. Passing a null attacker keeps a reflected hit from being reflected again.
        if (hero && striker && record && hero->HasPetAbility(UnitCharacter::kReflection))
            striker->TakeDamage(static_cast<int32_t>(static_cast<float>(damage) * record->petReflect), false, nullptr,
                                true);
        return;
    }
    if (m_kind & UNIT_KIND_DESTRUCTIBLE)
        StartHitShake();
}

void UnitBox2dObject::StartHitShake()
{
    const float from = (m_kind & UNIT_KIND_TERRAIN_OBJECT) ? -3.0f : 3.0f;
    m_hitTween.Start(from, 1.0f, 0.0f, 1.0f, 0.35f, 7);
}

void UnitBox2dObject::StartCriticalMark()
{
    const int angle = VtRand_Next() % 360;
    const int turn = 10 + VtRand_Next() % 20;
    // With nonnegative random numbers the mark starts at 0 to 359 degrees and turns by 10 to 29
    // either way, for example from 200 to 185.
    const int signedTurn = VtRand_Next() % 2 != 0 ? -turn : turn;
    m_criticalTween.Start(0.0f, static_cast<float>(angle), 179.0f, static_cast<float>(angle + signedTurn), 0.25f, 0);
}
