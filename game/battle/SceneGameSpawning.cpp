// How units and skill effects enter the battle: enemies and friends from the map's wave
// triggers, summons from the deck, the infinity waves of world 100, and the hero skills from
// the cast to what they leave in the world.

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
// Enemy ids from here up are drawn from kSheetAnimal2, lower ones from the army sheet.
constexpr int kFirstBossId = 1000;
constexpr int kFriendNoticeFrame = 20;
constexpr float kFriendNoticeSeconds = 4.0f;
// Seconds without a change in the number of enemies after which the next infinity wave comes
// anyway.
constexpr double kWaveStall = 60.0;
constexpr float kRegroupSpread = 1.5f;
// The 12 count columns of an infinity row stand for enemy ids 12 to 23: column 0 is id 12 and
// column 11 is id 23.
constexpr int kInfinityKinds = 12;
constexpr int kFirstInfinityEnemy = 12;
constexpr int kEvenScale = 101010;
constexpr int kCostumePiece = 2;
constexpr int kCostumeLayerKind = 2;
constexpr int kSkillMission = 1;
constexpr int kSkillSide = 1;
constexpr double kFlashDelay = 0.5;
constexpr float kFlashSeconds = 0.4f;
// Counted from the start of the cast. The flash ends after about 0.5 + 0.4 = 0.9 seconds, so the
// slots stay blocked well after the skill has fired.
constexpr double kSlotsBlockedSeconds = 2.5;
constexpr float kZoomOut = 1.0f;
constexpr float kZoomSeconds = 0.75f;
constexpr float kZoomHold = 2.0f;
constexpr int kHealEffect = 6;
constexpr int kHeroPose = 4;
// In pixels, like the ground points it is compared with.
constexpr double kHealAhead = 60.0;
constexpr int kStonePull = 100;

// The costume layer of sprite set 121 for each enemy id 0-23.
constexpr int kCostumeLayers[24] = {0,  1,  3,  2,  4,  7,  6,  5,  8,  9,  11, 10,
                                    12, 13, 15, 14, 16, 19, 18, 17, 20, 21, 23, 22};

// A missing sheet is logged and null is returned; the callers still create their unit, so a wave
// keeps its full number.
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
    // Mode 2 reaches both ways, other modes only towards larger x. From 10 with reach 4, mode 2
    // covers 6 to 14 and the others 10 to 14, ends included.
    const double low = areaMode == 2 ? from - reach : from;
    return x >= low && x <= from + reach;
}

} // namespace

// Infinity mode is checked in every phase, because CheckInfinityWave has to follow the enemy count
// throughout and tests the phase itself before it calls a wave. Map triggers are polled only while
// fighting.
void SceneGame::UpdateSpawning()
{
    if (!m_spawningEnabled)
        return;
    if (m_infinityMode)
        CheckInfinityWave();
    else if (m_phase == kFighting)
        SpawnFromMap();
}

// Handles at most one trigger per call. Ids above kLastArmyId are enemies and appear at the
// trigger's point; the others are friends, for whom the point is ignored because they come from
// the player base.
void SceneGame::SpawnFromMap()
{
    double x = 0.0;
    double y = 0.0;
    const StageWaveRecord* entry = StageMapData::GetInstance()->PollWaveTrigger(&x, &y);
    if (!entry)
        return;
    // Counts friend triggers as well as enemy ones.
    ++m_wavesFired;
    const int id = entry->enemyCharacter;
    if (id > UnitCharacter::kLastArmyId) {
        SpawnEnemy(*entry, x, y);
        return;
    }
    SummonWaveFriend(id);
}

// Sends a free army unit without its summon sound. The notice is shown for the first such friend
// and then held back by m_friendNoticeShown.
void SceneGame::SummonWaveFriend(int id)
{
    // The cost is 0 because SummonArmyUnit compares mana with the cost even for free units.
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

// Enemies are made for side 1, where player units pass 0, and the entry's costume goes where those
// pass their level.
void SceneGame::SpawnEnemy(const StageWaveRecord& entry, double x, double y)
{
    const int id = entry.enemyCharacter;
    SpriteDataManager* sprite = SpawnedUnitSprites(id >= kFirstBossId ? kSheetAnimal2 : kSheetArmy);
    auto* unit = new UnitCharacter(this, sprite, id, static_cast<float>(x + SpawnOffset(id)), static_cast<float>(y), 1,
                                   entry.costume, 0);
    // The stats are scaled before the unit joins the layer, so it is never in play with unscaled
    // values.
    unit->ApplyStatScale(entry);
    AddObject(kEnemyLayer, unit);
}

// Calls the next infinity wave when the field is empty, or when the enemy count has stood still
// for 60 seconds. It only raises the counter and shows the banner; StartNextWave creates the
// enemies. Once the player base has fallen no more waves are called.
void SceneGame::CheckInfinityWave()
{
    const UnitBasic* base = m_terrain ? m_terrain->GetPlayerBaseUnit() : nullptr;
    if (!base || base->GetHp() <= 0)
        return;
    const double now = TimeManager::Now();
    const int count = GetObjectCount(kEnemyLayer);
    bool due = false;
    // Any change, a kill or a new arrival, restarts the stall clock. If the count last changed at
    // second 100, the stall falls due at 160.
    if (count != m_trackedEnemyCount) {
        m_trackedEnemyCount = count;
        m_enemyCountChangeTime = now;
    } else if (now >= m_enemyCountChangeTime + kWaveStall && m_phase == kFighting) {
        due = true;
        m_enemyCountChangeTime = now;
    }
    // An empty field does not wait for the stall, even in the frame in which the last enemy goes.
    due = due || (count == 0 && m_phase == kFighting);
    // Without the banner test an empty field would raise the wave counter again on every frame
    // until the new enemies stand.
    if (!due || m_hud->IsWaveBannerRunning())
        return;
    // Tested before the counter rises, so an empty table shows no banner. The flag limits the log
    // to one line, as this point is reached again each frame.
    if (GameDataTable::GetInstance()->GetInfiniteModeTable()->WaveEntryCount() == 0) {
        if (!m_noWaveRowsLogged)
            VtDebug_Log("SceneGame : the infinite-mode table has no wave rows; no wave comes");
        m_noWaveRowsLogged = true;
        return;
    }
    ++m_waveCounter;
    m_hud->ShowWaveBanner(m_waveCounter);
}

// Creates the wave that m_waveCounter already names. Wave 1 is fought on the map set up during
// loading; from wave 2 on a new random map is loaded first.
void SceneGame::StartNextWave()
{
    const InfiniteModeTable* table = GameDataTable::GetInstance()->GetInfiniteModeTable();
    if (m_waveCounter >= 2) {
        SoundManager::GetInstance()->StopSound(m_heroMoveSound);
        m_terrain->LoadNextRandomMap();
        // The base is asked for after the new map is in place, so the player's units gather at its
        // base and not at the old one. ScatterPlayerUnits gets metres, hence the divisions.
        if (const UnitBasic* base = m_terrain->GetPlayerBaseUnit()) {
            const VtPoint place = base->GetPosition();
            ScatterPlayerUnits(static_cast<float>(place.x / kPixelsPerMetre),
                               static_cast<float>(place.y / kPixelsPerMetre), kRegroupSpread);
        }
    }
    double x = 0.0;
    double y = 0.0;
    // Only the spawn point is wanted here; the returned entry is ignored, as the infinity table
    // decides who comes. Polling follows the map change so that the point belongs to the new map.
    StageMapData::GetInstance()->PollWaveTrigger(&x, &y);
    const int rows = table->WaveEntryCount();
    // Must come before the clamp below: with no rows its upper bound would be -1, under the lower
    // bound 0, which std::clamp does not allow.
    if (rows == 0)
        return;
    ++m_wavesFired;
    // Wave 1 reads row 0. Waves beyond the table repeat the last row: with 30 rows, wave 35 reads
    // row 29.
    const InfiniteWaveEntry& row = table->waveEntries[std::clamp(m_waveCounter - 1, 0, rows - 1)];
    for (int i = 0; i < kInfinityKinds; ++i) {
        StageWaveRecord entry;
        entry.enemyCharacter = static_cast<int16_t>(i + kFirstInfinityEnemy);
        entry.costume = row.a;
        entry.strengthCode = kEvenScale;
        for (int n = 0; n < row.values[i]; ++n) {
            // Columns 4 to 7 are ids 16 to 19, the same ids that SpawnOffset places 30 pixels from
            // the point instead of 50. All units of a kind start at the same spot.
            auto* unit = new UnitCharacter(this, SpawnedUnitSprites(kSheetArmy), entry.enemyCharacter,
                                           static_cast<float>(x + (i >= 4 && i <= 7 ? 30.0 : 50.0)),
                                           static_cast<float>(y), 1, row.a, 0);
            unit->ApplyStatScale(entry);
            AddObject(kEnemyLayer, unit);
        }
        // Kinds that do not appear in this wave keep their present look.
        if (row.values[i] > 0)
            DressWaveEnemies(entry);
    }
}

// Changes the look of an enemy kind on the shared army sheet, not on single units, so it is done
// once per kind and wave. An id outside the 24 entries of kCostumeLayers is left alone.
void SceneGame::DressWaveEnemies(const StageWaveRecord& entry)
{
    const int id = entry.enemyCharacter;
    SpriteDataManager* characters = SpriteDataManagerAtlas::GetInstance()->Get(kSheetArmy);
    if (!characters || id < 0 || id >= static_cast<int>(std::size(kCostumeLayers)))
        return;
    // The costume piece is set even if the two symbols below cannot be found. Id 14, for example,
    // uses layer 15.
    characters->SetCostume(kCostumeLayers[id], kCostumePiece);
    const EnemyCostume* costume = GameDataTable::GetInstance()->FindEnemyCostume(id, entry.costume);
    SpriteDataManager* symbols = SpriteDataManagerAtlas::GetInstance()->Get(kSheetEnemyCostume);
    if (!costume || !symbols)
        return;
    const int layerSymbols[2] = {costume->firstSymbol, costume->secondSymbol};
    for (int slot = 0; slot < 2; ++slot) {
        // A missing symbol leaves its layer slot as it was, and the other slot is still replaced.
        if (VtSpriteNSymbol* symbol = symbols->GetSymbol(layerSymbols[slot]))
            characters->ReplaceLayerSymbol(id, kCostumeLayerKind, slot, symbol);
    }
}

// Creates an army unit at the player base and returns it, or null if mana is short or there is no
// base. The code packs two numbers: the low four bits are the army id and the next four the deck
// slot, so 37 (0x25) means id 5 from slot 2.
UnitCharacter* SceneGame::SummonArmyUnit(int code, int manaCost, bool free, bool withSound)
{
    if (m_hud->GetMana() < manaCost)
        return nullptr;
    const int id = code & 15;
    const int slot = (code >> 4) & 15;
    // Wave friends are free: they take no mana and leave the deck slot ready for use.
    if (!free) {
        m_hud->SpendMana(manaCost);
        m_hud->StartSlotCooldown(0, slot);
    }
    const UnitBasic* base = m_terrain->GetPlayerBaseUnit();
    if (!base)
        return nullptr;
    VtPoint place = base->GetPosition();
    place.y += base->GetHeight() / 2;
    // Ids 0 to 3 start 20 pixels ahead of the base, ids 4 to 7 start 5 behind it, and higher ids
    // right at it.
    place.x += id >= 4 && id <= 7 ? -5.0 : (id < 4 ? 20.0 : 0.0);
    const ArmySlot* army = UserDataManager::GetInstance()->GetArmy(id);
    // An id without an army slot fights at level 1 in its first skin.
    const int level = army ? army->level : 1;
    const int skin = army ? army->awakeLevel : 0;
    auto* unit = new UnitCharacter(this, SpawnedUnitSprites(kSheetArmy), id, static_cast<float>(place.x),
                                   static_cast<float>(place.y), 0, level, skin);
    AddObject(kPlayerLayer, unit);
    // Counts free friends too, not just units paid for with mana.
    ++m_summonCount;
    if (withSound)
        SoundManager::GetInstance()->PlaySound(unit->GetId() + kSoundFirstSummon);
    return unit;
}

// Starts a skill from the deck; its effect follows later, when ApplyHeroSkill calls FireHeroSkill.
// The code is packed as in SummonArmyUnit: 42 (0x2A) means skill 10 from slot 2.
void SceneGame::UseHeroSkill(int code)
{
    SoundManager::GetInstance()->StopSound(m_heroMoveSound);
    if (!m_hero)
        return;
    const int skill = code & 15;
    // The hero stays in this state until ApplyHeroSkill changes it back to StateReady at the end
    // of the flash.
    m_hero->GetFSM()->ChangeState(StateHeroSkill::Instance());
    m_hud->StartSlotCooldown(kSkillSide, (code >> 4) & 15);
    SoundManager::GetInstance()->PlaySound(kSoundSkillCast);
    StartSkillCast(skill);
    // On such a stage the skill is cast as usual but counts neither as use nor for missions.
    // Infinity mode counts the use but gives no mission progress.
    if (m_hud->IsStageTypeOne())
        return;
    UserDataManager::GetInstance()->IncreaseUsageCounter(skill);
    if (!m_infinityMode)
        OnedayMissionProcess::GetInstance()->AddProgress(kSkillMission, skill, 1);
}

void SceneGame::StartSkillCast(int skill)
{
    const double now = TimeManager::Now();
    m_cast = SkillCast{true, now, true, now + kSlotsBlockedSeconds, skill};
    // A fresh tween is needed because ApplyHeroSkill takes y == 0 to mean that the flash has not
    // begun. The last flash left y at 1.0; with that, the skill would fire without a flash.
    m_skillFlash = Tween();
    m_hud->SetSlotsBlocked(true);
    if (skill == 0 || skill == 3 || skill == 10)
        GameCamera::GetInstance()->ZoomTo(kZoomOut, kZoomSeconds, kZoomHold);
}

// Moves the cast along and has to be called each frame. For a cast at second 10, the flash starts
// at 10.5, the skill fires at about 10.9, and the slots open again at 12.5.
void SceneGame::ApplyHeroSkill()
{
    const double now = TimeManager::Now();
    if (m_cast.casting) {
        m_skillFlash.Update();
        if (now - m_cast.start >= kFlashDelay) {
            // The flash keeps y at 1.0 throughout, so this branch is taken once and later frames
            // wait for the tween to end.
            if (m_skillFlash.GetY() == 0.0f) {
                m_skillFlash.Start(1.0f, 1.0f, 0.0f, 1.0f, kFlashSeconds, 0);
            } else if (!m_skillFlash.IsActive()) {
                if (m_hero && m_hero->IsAlive())
                    m_hero->GetFSM()->ChangeState(StateReady::Instance());
                // Ends the cast before firing, so a cast cannot fire twice.
                m_cast.casting = false;
                FireHeroSkill();
            }
        }
    }
    // Kept apart from the casting flag: the block has its own end time and is lifted even if the
    // hero fell and nothing was fired.
    if (m_cast.slotsBlocked && now >= m_cast.unblockTime) {
        m_cast.slotsBlocked = false;
        m_hud->SetSlotsBlocked(false);
    }
}

// Carries out the skill picked in StartSkillCast. Some skills become objects in m_skills or in a
// layer, others only set times that UpdateSkills works through, and the rest act on the units at
// once.
void SceneGame::FireHeroSkill()
{
    // A hero that fell during the cast casts nothing (no heal of a dead hero).
    if (!m_hero || !m_hero->IsAlive() || m_hero->GetHp() <= 0)
        return;
    // Read when the skill fires, not when the cast began.
    const VtPoint hero = m_hero->GetPosition();
    // Fetched on first need and kept; LayFireTrail does the same, since either may come first.
    if (!m_skillSprite)
        m_skillSprite = SpawnedUnitSprites(kSheetEffect);
    const SkillProperty* record = GameDataTable::GetInstance()->GetSkill(m_cast.skill);
    switch (m_cast.skill) {
    case 0:
        m_skills.push_back(std::make_unique<SkillMultiArow>(this, hero));
        break;
    case 1:
        // Old marks are dropped so that the new trail can burn ground already covered. Without a
        // record the end time is now and no fire is laid.
        m_fireMarks.clear();
        m_fireSkillEnd = TimeManager::Now() + (record ? record->duration / 1000.0 : 0.0);
        break;
    case 2:
        AddObject(kEffectLayer, new UnitSkillStorm(this, m_skillSprite, hero));
        break;
    case 3:
        // The start point is 100 pixels further in x and, in y, a screen height less 100 before
        // the hero. With the hero at y 500 and a screen 600 high, that gives y = 0.
        AddObject(kEffectLayer, new UnitStoneSummon(this, m_skillSprite,
                                                    VtPoint{hero.x + kStonePull,
                                                            hero.y - VtDevice_GetScreenRect().height + kStonePull}));
        break;
    case 4:
        if (record) {
            const SkillSlot* owned = UserDataManager::GetInstance()->GetSkill(4);
            const int level = owned ? owned->level : 1;
            // Powers are in thousandths of the maximum hit points. With base 200, 50 per level and
            // level 3, the share is (200 + 2 * 50) / 1000 = 0.3, so a hero with a maximum of 1000
            // gains 300.
            const double share = (record->basePower + record->powerPerLevel * (level - 1)) / 1000.0;
            m_hero->AddHp(static_cast<int32_t>(m_hero->GetMaxHp() * share));
        }
        m_hero->AddEffect(kSheetEffect, kHealEffect, m_hero->GetDirection());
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
        // Unlike MarkArea this takes no account of distance. The cast leaves out objects in the
        // layer that are not units with a body.
        for (int i = 0; i < GetObjectCount(kPlayerLayer); ++i) {
            if (auto* unit = dynamic_cast<UnitBox2dObject*>(GetObject(kPlayerLayer, i)))
                unit->AddEffect(kSheetEffect, 16, unit->GetDirection());
        }
        break;
    case 10:
        m_skills.push_back(std::make_unique<SkillBlizzard>(this, hero));
        break;
    default:
        break;
    }
}

// Shows an effect on the player's units within the range of the skill; it changes no hit points.
// The limits follow the rule of InArea, apart from the rounding below. The caller must have
// checked that there is a hero.
void SceneGame::MarkArea(int skill, int animation)
{
    const SkillProperty* record = GameDataTable::GetInstance()->GetSkill(skill);
    if (!record)
        return;
    const double reach = record->range / kPixelsPerMetre;
    const double hero = m_hero->GetPosition().x / kPixelsPerMetre;
    double low = record->areaMode == 2 ? hero - reach : hero;
    double high = hero + reach;
    // Except for skill 5 the limits are cut to whole metres: 12.7 to 16.7 becomes 12 to 16, so a
    // unit at 16.5 is left out.
    if (skill != 5) {
        low = std::trunc(low);
        high = std::trunc(high);
    }
    for (int i = 0; i < GetObjectCount(kPlayerLayer); ++i) {
        auto* unit = dynamic_cast<UnitBox2dObject*>(GetObject(kPlayerLayer, i));
        const double x = unit ? unit->GetPosition().x / kPixelsPerMetre : 0.0;
        if (unit && x >= low && x <= high)
            unit->AddEffect(kSheetEffect, animation, unit->GetDirection());
    }
}

// Sets the place and times of the heal area; TickHealArea does the healing. The first heal comes
// one interval after the cast. Without a record both times are now, so the area ends before it
// heals.
void SceneGame::StartHealArea(const VtPoint& hero)
{
    const SkillProperty* record = GameDataTable::GetInstance()->GetSkill(7);
    const double now = TimeManager::Now();
    m_nextHealTick = now + (record ? record->interval / 1000.0 : 0.0);
    m_healEnd = now + (record ? record->duration / 1000.0 : 0.0);
    const std::vector<GroundPoint>& ground = StageMapData::GetInstance()->GetGroundPoints();
    if (ground.empty()) {
        m_healCentre = hero;
        return;
    }
    // Takes the first ground point in list order at least 60 pixels ahead: for a hero at x 300,
    // the first with x of 360 or more. That is the nearest one only if the list runs from left to
    // right. If none lies so far ahead, the first point of the list is used.
    auto ahead = std::find_if(ground.begin(), ground.end(),
                              [&hero](const GroundPoint& point) { return point.x >= hero.x + kHealAhead; });
    const GroundPoint& point = ahead != ground.end() ? *ahead : ground.front();
    m_healCentre.Set(point.x, point.y);
}

// Updates the running skills and drops those that have ended, then serves the two skills that run
// on times alone.
void SceneGame::UpdateSkills()
{
    for (size_t i = 0; i < m_skills.size();) {
        m_skills[i]->Update();
        // The index moves on only when nothing was erased, because erasing shifts the next skill
        // into the same place.
        if (m_skills[i]->IsActive())
            ++i;
        else
            m_skills.erase(m_skills.begin() + static_cast<long>(i));
    }
    // LayFireTrail reads the hero without a check. The heal area pauses as well while there is no
    // hero.
    if (!m_hero)
        return;
    LayFireTrail();
    TickHealArea();
}

// Drops fire behind the moving hero while the skill lasts. m_fireMarks holds the x of each fire
// laid since the cast and keeps them from piling up on one spot.
void SceneGame::LayFireTrail()
{
    if (TimeManager::Now() >= m_fireSkillEnd || m_hero->GetAnimation() == kHeroPose)
        return;
    const SkillProperty* record = GameDataTable::GetInstance()->GetSkill(1);
    const float reach = record ? record->range : 0.0f;
    const VtPoint hero = m_hero->GetPosition();
    const auto x = static_cast<float>(hero.x);
    // With a range of 50 and a mark at 100, nothing new is laid while the hero is between 50 and
    // 150; at 151 the next fire follows. Both values are in pixels, so no conversion is needed.
    const bool marked = std::any_of(m_fireMarks.begin(), m_fireMarks.end(),
                                    [x, reach](float mark) { return mark >= x - reach && mark <= x + reach; });
    if (marked)
        return;
    m_fireMarks.push_back(x);
    if (!m_skillSprite)
        m_skillSprite = SpawnedUnitSprites(kSheetEffect);
    AddObject(kFireLayer, new UnitBlaze(this, m_skillSprite, hero));
    SoundManager::GetInstance()->PlaySound(kSoundFire);
}

// Heals the player's units around m_healCentre once per interval until m_healEnd. With an interval
// of 1000 and a duration of 5000 it heals about 1, 2, 3 and 4 seconds after the cast; at 5 the
// area has ended.
void SceneGame::TickHealArea()
{
    const double now = TimeManager::Now();
    if (now >= m_healEnd || now < m_nextHealTick)
        return;
    const SkillProperty* record = GameDataTable::GetInstance()->GetSkill(7);
    if (!record)
        return;
    // With a base power of 40 and 10 per level the share is 0.05, so a unit with a maximum of 1000
    // gains 50 at each tick.
    const float share = static_cast<float>(record->basePower + record->powerPerLevel) / 1000.0f;
    const double reach = record->range / kPixelsPerMetre;
    const double centre = m_healCentre.x / kPixelsPerMetre;
    for (int i = 0; i < GetObjectCount(kPlayerLayer); ++i) {
        auto* unit = dynamic_cast<UnitBox2dObject*>(GetObject(kPlayerLayer, i));
        if (!unit || !InArea(unit->GetPosition().x / kPixelsPerMetre, centre, reach, record->areaMode))
            continue;
        unit->AddHp(static_cast<int32_t>(static_cast<float>(unit->GetMaxHp()) * share));
        unit->AddEffect(kSheetEffect, kHealEffect, 0);
    }
    // Counted from this frame and not from the time that was due, so a late frame delays the
    // following ticks instead of causing several at once.
    m_nextHealTick = now + record->interval / 1000.0;
}
