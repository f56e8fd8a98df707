/*
 * Brings units into the battle and carries out the hero's skills. UpdateSpawning either polls the
 * stage map for wave triggers or, in infinite mode, decides when a wave is due and shows its
 * banner; StartNextWave then puts that wave's enemies on the field. A skill goes from UseHeroSkill
 * through a timed cast, which ApplyHeroSkill steps until it hands over to FireHeroSkill, and
 * UpdateSkills keeps the lasting effects going afterwards. The cast, the fire trail and the heal
 * area share the game clock. Positions are in pixels, while skill areas are compared in metres.
 */
#include "game/battle/GameCombat.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/battle/GameCamera.h"
#include "game/battle/SceneGame.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/maps/GroundPoint.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/EnemyCostume.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/tables/StageWaveRecord.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/PopupAutoText.h"
#include "game/units/PhysicsScale.h"
#include "game/units/UnitCharacter.h"
#include "game/units/skills/Skill.h"
#include "game/units/skills/SkillBlizzard.h"
#include "game/units/skills/SkillMultiArow.h"
#include "game/units/skills/UnitBlaze.h"
#include "game/units/skills/UnitSkillStorm.h"
#include "game/units/skills/UnitStoneSummon.h"
#include "game/units/states/StateReady.h"
#include "game/units/states/attacks/StateHeroSkill.h"

#include <algorithm>

#include <cmath>

namespace {

constexpr int kEffectLayer = 0;
constexpr int kFireLayer = 3;
constexpr int kFirstBossId = 1000;
constexpr int kFriendNoticeFrame = 20;
constexpr float kFriendNoticeSeconds = 4.0f;
constexpr double kWaveStall = 60.0;
constexpr float kRegroupSpread = 1.5f;
constexpr int kInfinityKinds = 12;
// Together with the 12 kinds this gives enemy ids 12 to 23, the upper half of kCostumeLayers.
constexpr int kFirstInfinityEnemy = 12;
constexpr int kEvenScale = 101010;
constexpr int kCostumePiece = 2;
constexpr int kCostumeLayerKind = 2;
constexpr int kSkillMission = 1;
constexpr int kSkillSide = 1;
constexpr double kFlashDelay = 0.5;
constexpr float kFlashSeconds = 0.4f;
constexpr double kSlotsBlockedSeconds = 2.5;
constexpr float kZoomOut = 1.0f;
constexpr float kZoomSeconds = 0.75f;
constexpr float kZoomHold = 2.0f;
constexpr int kHealEffect = 6;
constexpr int kHeroPose = 4;
constexpr double kHealAhead = 60.0;
constexpr int kStonePull = 100;

// The costume layer of sprite set 121 for each enemy id 0-23.
constexpr int kCostumeLayers[24] = {0,  1,  3,  2,  4,  7,  6,  5,  8,  9,  11, 10,
                                    12, 13, 15, 14, 16, 19, 18, 17, 20, 21, 23, 22};

SpriteDataManager* SpawnedUnitSprites(int id)
{
    SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->Get(id);
    if (!sprite)
        VtDebug_Log("SceneGame : sprite set %d is missing; its units are not drawn", id);
    return sprite;
}

// The x offset of a spawned enemy from the spawn point, in pixels.
double SpawnOffset(int id)
{
    return id >= 16 && id <= 19 ? 30.0 : 50.0;
}

// The area of a skill around x (metres), in front of the hero or on both sides.
bool InArea(double x, double from, double reach, uint8_t areaMode)
{
    // With from 10 and reach 4, mode 2 covers 6 to 14 and the other modes 10 to 14. In front means
    // towards larger x, whichever way the hero faces.
    const double low = areaMode == 2 ? from - reach : from;
    return x >= low && x <= from + reach;
}

} // namespace

// The stall timer starts at the present clock; from 0, a clock already past 60 seconds would count
// as a stall.
GameCombat::GameCombat(SceneGame& scene)
    : m_scene(scene), m_enemyCountChangeTime(TimeManager::GetInstance()->GetTotalTime())
{
}

// Defined here, where Skill is a complete type, as destroying the owned skills in m_skills
// requires.
GameCombat::~GameCombat() = default;

void GameCombat::UpdateSpawning()
{
    if (!m_spawningEnabled)
        return;
    // The phase is tested here for the map only. CheckInfinityWave tests it itself, because it
    // follows the enemy count in the other phases too.
    if (m_scene.IsInfinityMode())
        CheckInfinityWave();
    else if (m_scene.GetBattlePhase() == SceneGame::kFighting)
        SpawnFromMap();
}

void GameCombat::SpawnFromMap()
{
    double x = 0.0;
    double y = 0.0;
    const StageWaveRecord* entry = StageMapData::GetInstance()->PollWaveTrigger(&x, &y);
    if (!entry)
        return;
    ++m_wavesFired;
    const int id = entry->enemyCharacter;
    // A wave row can also name one of the player's own army ids, which sends a friend to help
    // instead of an enemy.
    if (id > UnitCharacter::kLastArmyId) {
        SpawnEnemy(*entry, x, y);
        return;
    }
    SummonWaveFriend(id);
}

void GameCombat::SummonWaveFriend(int id)
{
    // Cost 0 and the free flag leave mana and slot cooldowns alone, so the id can be passed as the
    // code without slot bits.
    SummonArmyUnit(id, 0, true, false);
    if (m_friendNoticeShown)
        return;
    m_friendNoticeShown = true;
    PopupManager* popups = PopupManager::GetInstance();
    const PopupHandle handle =
        popups->OpenPopup(kPopupAutoText, kFriendNoticeFrame, TextScript::GetInstance()->GetText("letgo_friends"));
    if (auto* notice = popups->FindPopupAs<PopupAutoText>(handle, kPopupAutoText))
        notice->SetShowTime(kFriendNoticeSeconds);
}

void GameCombat::SpawnEnemy(const StageWaveRecord& entry, double x, double y)
{
    const int id = entry.enemyCharacter;
    SpriteDataManager* sprite = SpawnedUnitSprites(id >= kFirstBossId ? kSheetAnimal2 : kSheetArmy);
    // The 1 marks the enemy side, where SummonArmyUnit passes 0, and the costume goes in the place
    // of a player unit's level.
    auto* unit = new UnitCharacter(&m_scene, sprite, id, static_cast<float>(x + SpawnOffset(id)), static_cast<float>(y),
                                   1, entry.costume, 0);
    unit->ApplyStatScale(entry);
    m_scene.AddObject(Scene::kEnemyLayer, unit);
}

// Decides that a wave is due, raises the counter and shows the banner; no unit is created here. A
// wave is due when no enemy is left, or when the number of enemies has not changed for 60 seconds,
// so a new wave can join enemies still alive. Nothing comes without a player base or once it has
// fallen.
void GameCombat::CheckInfinityWave()
{
    const UnitBasic* base = m_scene.GetTerrain() ? m_scene.GetTerrain()->GetPlayerBaseUnit() : nullptr;
    if (!base || base->GetHp() <= 0)
        return;
    const double now = TimeManager::Now();
    const int count = m_scene.GetObjectCount(Scene::kEnemyLayer);
    bool due = false;
    // A change in either direction, a kill as well as a spawn, restarts the 60 seconds.
    if (count != m_trackedEnemyCount) {
        m_trackedEnemyCount = count;
        m_enemyCountChangeTime = now;
    } else if (now >= m_enemyCountChangeTime + kWaveStall && m_scene.GetBattlePhase() == SceneGame::kFighting) {
        due = true;
        m_enemyCountChangeTime = now;
    }
    due = due || (count == 0 && m_scene.GetBattlePhase() == SceneGame::kFighting);
    // With no enemies a wave stays due on each frame until units appear; without the banner test
    // the counter would rise every frame.
    if (!due || m_scene.GetHud()->IsWaveBannerRunning())
        return;
    // With an empty table StartNextWave would add nobody, the field would stay empty and banners
    // would follow one another without end. The counter stays as it is and the log gets one line
    // only.
    if (GameDataTable::GetInstance()->GetInfiniteModeTable()->WaveEntryCount() == 0) {
        if (!m_noWaveRowsLogged)
            VtDebug_Log("SceneGame : the infinite-mode table has no wave rows; no wave comes");
        m_noWaveRowsLogged = true;
        return;
    }
    ++m_waveCounter;
    m_scene.GetHud()->ShowWaveBanner(m_waveCounter);
}

// Expects the counter already raised for this wave. Wave 1 is fought on the map already loaded;
// from wave 2 on another random map is loaded first and the player's units are gathered around its
// base.
void GameCombat::StartNextWave()
{
    const InfiniteModeTable* table = GameDataTable::GetInstance()->GetInfiniteModeTable();
    if (m_waveCounter >= 2) {
        SoundManager::GetInstance()->StopSound(m_scene.GetHeroMoveSound());
        m_scene.GetTerrain()->LoadNextRandomMap();
        // Asked for after the load, so that the units gather at the base as it stands on the new
        // map.
        if (const UnitBasic* base = m_scene.GetTerrain()->GetPlayerBaseUnit()) {
            const VtPoint place = base->GetPosition();
            m_scene.ScatterPlayerUnits(static_cast<float>(place.x / kPixelsPerMetre),
                                       static_cast<float>(place.y / kPixelsPerMetre), kRegroupSpread);
        }
    }
    double x = 0.0;
    double y = 0.0;
    // Only the spawn point is used; which enemies come is decided by the table row, not by the
    // returned entry.
    StageMapData::GetInstance()->PollWaveTrigger(&x, &y);
    const int rows = table->WaveEntryCount();
    if (rows == 0)
        return;
    ++m_wavesFired;
    // Wave 1 uses row 0. Past the end the last row repeats: with 20 rows, wave 25 uses row 19.
    const InfiniteWaveEntry& row = table->waveEntries[std::clamp(m_waveCounter - 1, 0, rows - 1)];
    for (int i = 0; i < kInfinityKinds; ++i) {
        StageWaveRecord entry;
        entry.enemyCharacter = static_cast<int16_t>(i + kFirstInfinityEnemy);
        entry.costume = row.a;
        entry.strengthCode = kEvenScale;
        for (int n = 0; n < row.values[i]; ++n) {
            // Kinds 4 to 7 are ids 16 to 19, so this is the same 30 or 50 pixels as in
            // SpawnOffset; the two must change together.
            auto* unit = new UnitCharacter(&m_scene, SpawnedUnitSprites(kSheetArmy), entry.enemyCharacter,
                                           static_cast<float>(x + (i >= 4 && i <= 7 ? 30.0 : 50.0)),
                                           static_cast<float>(y), 1, row.a, 0);
            unit->ApplyStatScale(entry);
            m_scene.AddObject(Scene::kEnemyLayer, unit);
        }
        // Once for a kind is enough, since the costume is put on the atlas's sprite set and not on
        // a single unit.
        if (row.values[i] > 0)
            DressWaveEnemies(entry);
    }
}

void GameCombat::DressWaveEnemies(const StageWaveRecord& entry)
{
    const int id = entry.enemyCharacter;
    SpriteDataManager* characters = SpriteDataManagerAtlas::GetInstance()->Get(kSheetArmy);
    // The range test protects the index into kCostumeLayers, which has entries for ids 0 to 23
    // only.
    if (!characters || id < 0 || id >= static_cast<int>(std::size(kCostumeLayers)))
        return;
    // The layer comes from the table and can differ from the id: id 14 uses layer 15.
    // ReplaceLayerSymbol below takes the id itself.
    characters->SetCostume(kCostumeLayers[id], kCostumePiece);
    const EnemyCostume* costume = GameDataTable::GetInstance()->FindEnemyCostume(id, entry.costume);
    SpriteDataManager* symbols = SpriteDataManagerAtlas::GetInstance()->Get(kSheetEnemyCostume);
    if (!costume || !symbols)
        return;
    const int layerSymbols[2] = {costume->firstSymbol, costume->secondSymbol};
    for (int slot = 0; slot < 2; ++slot) {
        if (VtSpriteNSymbol* symbol = symbols->GetSymbol(layerSymbols[slot]))
            characters->ReplaceLayerSymbol(id, kCostumeLayerKind, slot, symbol);
    }
}

// Returns null when the mana is short or there is no base to start from. The mana test applies to
// free units as well, which is why they are summoned with cost 0.
UnitCharacter* GameCombat::SummonArmyUnit(int code, int manaCost, bool free, bool withSound)
{
    if (m_scene.GetHud()->GetMana() < manaCost)
        return nullptr;
    // The low four bits are the unit, the next four the slot: code 37 is 2 * 16 + 5, unit 5 from
    // slot 2.
    const int id = code & 15;
    const int slot = (code >> 4) & 15;
    if (!free) {
        m_scene.GetHud()->SpendMana(manaCost);
        m_scene.GetHud()->StartSlotCooldown(0, slot);
    }
    const UnitBasic* base = m_scene.GetTerrain()->GetPlayerBaseUnit();
    if (!base)
        return nullptr;
    VtPoint place = base->GetPosition();
    place.y += base->GetHeight() / 2;
    // Ids 4 to 7 start 5 pixels behind the base point, 0 to 3 start 20 ahead and the rest on it:
    // with the base at x 100, unit 5 stands at 95, unit 2 at 120 and unit 9 at 100.
    place.x += id >= 4 && id <= 7 ? -5.0 : (id < 4 ? 20.0 : 0.0);
    // A unit the player has no record of, such as a friend sent by a wave, fights at level 1 with
    // skin 0.
    const ArmySlot* army = UserDataManager::GetInstance()->GetArmy(id);
    const int level = army ? army->level : 1;
    const int skin = army ? army->awakeLevel : 0;
    auto* unit = new UnitCharacter(&m_scene, SpawnedUnitSprites(kSheetArmy), id, static_cast<float>(place.x),
                                   static_cast<float>(place.y), 0, level, skin);
    m_scene.AddObject(Scene::kPlayerLayer, unit);
    ++m_summonCount;
    // Relies on the summon sounds being numbered in the order of the unit ids.
    if (withSound)
        SoundManager::GetInstance()->PlaySound(unit->GetId() + kSoundFirstSummon);
    return unit;
}

// Begins a cast; the skill takes effect later, in FireHeroSkill. The code is packed as in
// SummonArmyUnit, skill in the low four bits and slot above. Without a hero only the walking sound
// is stopped.
void GameCombat::UseHeroSkill(int code)
{
    SoundManager::GetInstance()->StopSound(m_scene.GetHeroMoveSound());
    if (!m_scene.GetHero())
        return;
    const int skill = code & 15;
    m_scene.GetHero()->GetFSM()->ChangeState(StateHeroSkill::Instance());
    m_scene.GetHud()->StartSlotCooldown(kSkillSide, (code >> 4) & 15);
    SoundManager::GetInstance()->PlaySound(kSoundSkillCast);
    StartSkillCast(skill);
    // Stages of this type count neither usage nor mission progress; infinite mode counts usage
    // only.
    if (m_scene.GetHud()->IsStageTypeOne())
        return;
    UserDataManager::GetInstance()->IncreaseUsageCounter(skill);
    if (!m_scene.IsInfinityMode())
        OnedayMissionProcess::GetInstance()->AddProgress(kSkillMission, skill, 1);
}

void GameCombat::StartSkillCast(int skill)
{
    const double now = TimeManager::Now();
    // The slots stay blocked for 2.5 seconds, longer than the roughly 0.9 a cast needs before it
    // fires. There is room for one cast only, and a new one overwrites it.
    m_cast = SkillCast{true, now, true, now + kSlotsBlockedSeconds, skill};
    // A fresh tween has y 0, which ApplyHeroSkill takes to mean that the flash has not started; a
    // used one would make it fire without a flash.
    m_skillFlash = Tween();
    m_scene.GetHud()->SetSlotsBlocked(true);
    if (skill == 0 || skill == 3 || skill == 10)
        GameCamera::GetInstance()->ZoomTo(kZoomOut, kZoomSeconds, kZoomHold);
}

void GameCombat::ApplyHeroSkill()
{
    const double now = TimeManager::Now();
    if (m_cast.casting) {
        m_skillFlash.Update();
        if (now - m_cast.start >= kFlashDelay) {
            // The flash fades x from 1 to 0 while y stays at 1, so y tells a flash not yet started
            // from one that has ended. It starts 0.5 seconds into the cast and runs 0.4, then the
            // skill fires.
            if (m_skillFlash.GetY() == 0.0f) {
                m_skillFlash.Start(1.0f, 1.0f, 0.0f, 1.0f, kFlashSeconds, 0);
            } else if (!m_skillFlash.IsActive()) {
                if (m_scene.GetHero() && m_scene.GetHero()->IsAlive())
                    m_scene.GetHero()->GetFSM()->ChangeState(StateReady::Instance());
                m_cast.casting = false;
                FireHeroSkill();
            }
        }
    }
    // Runs apart from the cast, so the slots are released even when the hero has fallen and
    // nothing was fired.
    if (m_cast.slotsBlocked && now >= m_cast.unblockTime) {
        m_cast.slotsBlocked = false;
        m_scene.GetHud()->SetSlotsBlocked(false);
    }
}

void GameCombat::FireHeroSkill()
{
    // A hero that fell during the cast casts nothing (no heal of a dead hero).
    if (!m_scene.GetHero() || !m_scene.GetHero()->IsAlive() || m_scene.GetHero()->GetHp() <= 0)
        return;
    const VtPoint hero = m_scene.GetHero()->GetPosition();
    if (!m_skillSprite)
        m_skillSprite = SpawnedUnitSprites(kSheetEffect);
    const SkillProperty* record = GameDataTable::GetInstance()->GetSkill(m_cast.skill);
    switch (m_cast.skill) {
    case 0:
        m_skills.push_back(std::make_unique<SkillMultiArow>(&m_scene, hero));
        break;
    case 1:
        // Marks of an earlier trail would keep fire from being laid again at the same places.
        m_fireMarks.clear();
        // Table times are in milliseconds, so 5000 lasts 5 seconds. Without a record the end is
        // now and LayFireTrail lays nothing.
        m_fireSkillEnd = TimeManager::Now() + (record ? record->duration / 1000.0 : 0.0);
        break;
    case 2:
        m_scene.AddObject(kEffectLayer, new UnitSkillStorm(&m_scene, m_skillSprite, hero));
        break;
    case 3:
        m_scene.AddObject(
            kEffectLayer,
            new UnitStoneSummon(&m_scene, m_skillSprite,
                                VtPoint{hero.x + kStonePull, hero.y - VtDevice_GetScreenRect().height + kStonePull}));
        break;
    case 4:
        if (record) {
            const SkillSlot* owned = UserDataManager::GetInstance()->GetSkill(4);
            const int level = owned ? owned->level : 1;
            // The share is in thousandths of the maximum: base 200 and 25 a level give 250 at
            // level 3, a quarter, so a hero with 800 gets 200.
            const double share = (record->basePower + record->powerPerLevel * (level - 1)) / 1000.0;
            m_scene.GetHero()->AddHp(static_cast<int32_t>(m_scene.GetHero()->GetMaxHp() * share));
        }
        m_scene.GetHero()->AddEffect(kSheetEffect, kHealEffect, m_scene.GetHero()->GetDirection());
        break;
    case 5:
        MarkArea(5, 4);
        break;
    case 6:
        MarkArea(6, 5);
        break;
    case 7:
        StartHealArea(hero);
        break;
    case 8:
        MarkArea(8, 9);
        break;
    case 9:
        // Takes the whole player layer at any distance, unlike MarkArea.
        for (int i = 0; i < m_scene.GetObjectCount(Scene::kPlayerLayer); ++i) {
            if (auto* unit = dynamic_cast<UnitBox2dObject*>(m_scene.GetObject(Scene::kPlayerLayer, i)))
                unit->AddEffect(kSheetEffect, 16, unit->GetDirection());
        }
        break;
    case 10:
        m_skills.push_back(std::make_unique<SkillBlizzard>(&m_scene, hero));
        break;
    default:
        break;
    }
}

// Shows an effect on the player's units within the skill's range of the hero. The hero is used
// unchecked; FireHeroSkill has made sure there is one.
void GameCombat::MarkArea(int skill, int animation)
{
    const SkillProperty* record = GameDataTable::GetInstance()->GetSkill(skill);
    if (!record)
        return;
    const double reach = record->range / kPixelsPerMetre;
    const double hero = m_scene.GetHero()->GetPosition().x / kPixelsPerMetre;
    double low = record->areaMode == 2 ? hero - reach : hero;
    double high = hero + reach;
    // Except for skill 5 the limits are cut to whole metres: a hero at 10.6 with reach 3 on both
    // sides gives 7 to 13 instead of 7.6 to 13.6, so a unit at 13.4 is left out.
    if (skill != 5) {
        low = std::trunc(low);
        high = std::trunc(high);
    }
    for (int i = 0; i < m_scene.GetObjectCount(Scene::kPlayerLayer); ++i) {
        auto* unit = dynamic_cast<UnitBox2dObject*>(m_scene.GetObject(Scene::kPlayerLayer, i));
        const double x = unit ? unit->GetPosition().x / kPixelsPerMetre : 0.0;
        if (unit && x >= low && x <= high)
            unit->AddEffect(kSheetEffect, animation, unit->GetDirection());
    }
}

void GameCombat::StartHealArea(const VtPoint& hero)
{
    const SkillProperty* record = GameDataTable::GetInstance()->GetSkill(7);
    const double now = TimeManager::Now();
    // The first heal comes one interval after the cast. Without a record the end is now, so no
    // tick follows.
    m_nextHealTick = now + (record ? record->interval / 1000.0 : 0.0);
    m_healEnd = now + (record ? record->duration / 1000.0 : 0.0);
    const std::vector<GroundPoint>& ground = StageMapData::GetInstance()->GetGroundPoints();
    if (ground.empty()) {
        m_healCentre = hero;
        return;
    }
    // Takes the first point in list order at least 60 pixels beyond the hero: with points at 100,
    // 540 and 620, a hero at 500 gets 620. When none is that far ahead, the first point of the
    // list is used.
    auto ahead = std::find_if(ground.begin(), ground.end(),
                              [&hero](const GroundPoint& point) { return point.x >= hero.x + kHealAhead; });
    const GroundPoint& point = ahead != ground.end() ? *ahead : ground.front();
    m_healCentre.Set(point.x, point.y);
}

void GameCombat::UpdateSkills()
{
    // The index moves on only past a skill that is kept; after an erase the next one already
    // stands at i.
    for (size_t i = 0; i < m_skills.size();) {
        m_skills[i]->Update();
        if (m_skills[i]->IsActive())
            ++i;
        else
            m_skills.erase(m_skills.begin() + static_cast<long>(i));
    }
    // LayFireTrail uses the hero without a test. The heal area pauses too while there is no hero.
    if (!m_scene.GetHero())
        return;
    LayFireTrail();
    TickHealArea();
}

void GameCombat::LayFireTrail()
{
    if (TimeManager::Now() >= m_fireSkillEnd || m_scene.GetHero()->GetAnimation() == kHeroPose)
        return;
    const SkillProperty* record = GameDataTable::GetInstance()->GetSkill(1);
    const float reach = record ? record->range : 0.0f;
    const VtPoint hero = m_scene.GetHero()->GetPosition();
    const auto x = static_cast<float>(hero.x);
    // Keeps the fires apart: with reach 40 and a mark at 100, nothing is laid from 60 to 140, both
    // included, so a hero standing still leaves one fire and not one a frame.
    const bool marked = std::any_of(m_fireMarks.begin(), m_fireMarks.end(),
                                    [x, reach](float mark) { return mark >= x - reach && mark <= x + reach; });
    if (marked)
        return;
    m_fireMarks.push_back(x);
    if (!m_skillSprite)
        m_skillSprite = SpawnedUnitSprites(kSheetEffect);
    m_scene.AddObject(kFireLayer, new UnitBlaze(&m_scene, m_skillSprite, hero));
    SoundManager::GetInstance()->PlaySound(kSoundFire);
}

// Heals whoever stands in the area at the moment of a tick. The centre was fixed by StartHealArea
// and does not follow the hero.
void GameCombat::TickHealArea()
{
    const double now = TimeManager::Now();
    if (now >= m_healEnd || now < m_nextHealTick)
        return;
    const SkillProperty* record = GameDataTable::GetInstance()->GetSkill(7);
    if (!record)
        return;
    const float share = static_cast<float>(record->basePower + record->powerPerLevel) / 1000.0f;
    const double reach = record->range / kPixelsPerMetre;
    const double centre = m_healCentre.x / kPixelsPerMetre;
    for (int i = 0; i < m_scene.GetObjectCount(Scene::kPlayerLayer); ++i) {
        auto* unit = dynamic_cast<UnitBox2dObject*>(m_scene.GetObject(Scene::kPlayerLayer, i));
        if (!unit || !InArea(unit->GetPosition().x / kPixelsPerMetre, centre, reach, record->areaMode))
            continue;
        unit->AddHp(static_cast<int32_t>(static_cast<float>(unit->GetMaxHp()) * share));
        unit->AddEffect(kSheetEffect, kHealEffect, 0);
    }
    // Counted from this frame and not from the planned time, so a late frame shifts the later
    // ticks and missed ones are not made up.
    m_nextHealTick = now + record->interval / 1000.0;
}
