// The battle scene: construction, the three update states, one playing frame and the
// battle phases that decide victory and defeat.

#include "game/battle/SceneGame.h"

#include "engine/platform/system/VtRand.h"
#include "engine/scene/Box2dWorld.h"
#include "game/battle/GameCamera.h"
#include "game/battle/RevivalOverlay.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/battle/terrain/Terrain.h"
#include "game/battle/tutorial/IngameTutorial.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ActivityIndicator.h"
#include "game/foundation/ui/ParticleManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/store/CurrencyShop.h"
#include "game/units/PhysicsScale.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/UnitWaveEffect.h"
#include "game/units/skills/Skill.h"
#include "game/units/states/StateReady.h"
#include "game/units/states/StateStageClear.h"
#include "port/core/Clock.h"

#include <algorithm>

#include <cmath>
#include <vector>

namespace {

// Solver passes Box2D makes in each world step; more passes resolve contacts and joints more
// accurately but cost more time.
constexpr int kVelocityIterations = 6;
constexpr int kPositionIterations = 3;
constexpr float kTutorialTimeFactor = 0.7f;
// Metres, measured along x only.
constexpr float kAuraReach = 2.5f;
// The four numbers below are the slots asked of the hero's IsAuraOn, so they must stay below this
// count to be visited by SpreadPetAuras.
constexpr int kAuraSlots = 4;
constexpr int kAttackAura = 0;
constexpr int kDefenceAura = 1;
constexpr int kHealAura = 2;
constexpr int kHasteAura = 3;
constexpr double kHealOffInterval = 5.0;
constexpr int kTutorialCategory = 0;
constexpr float kIntroZoomSeconds = 1.2f;
constexpr int kTutorialPet = 140;
constexpr int kTutorialShot = 475;
constexpr int kDefaultShot = 300;

// The player's side without the hero, as characters.
std::vector<UnitCharacter*> PlayerCharacters(const Scene& scene, const UnitCharacter* hero)
{
    std::vector<UnitCharacter*> units;
    for (int i = 0; i < scene.GetObjectCount(Scene::kPlayerLayer); ++i) {
        auto* unit = dynamic_cast<UnitCharacter*>(scene.GetObject(Scene::kPlayerLayer, i));
        // Goes by the alive flag, and a null hero excludes nobody. The pointers are borrowed from
        // the layer, so use the list before the next UpdateObjects, which may delete some of them.
        if (unit && unit != hero && unit->IsAlive())
            units.push_back(unit);
    }
    return units;
}

} // namespace

// Both handler tables are indexed by m_state, so their entries must stay in the order of the state
// constants: loading, playing, ended.
SceneGame::SceneGame(int layerCount, float gravityX, float gravityY, VtRect worldRect)
    : Scene(layerCount), m_updateHandlers{&SceneGame::UpdateLoading, &SceneGame::UpdatePlaying,
                                          &SceneGame::UpdateEnded},
      m_drawHandlers{&SceneGame::DrawLoading, &SceneGame::DrawPlaying, &SceneGame::DrawEnded}, m_loading(*this),
      m_requests(*this), m_combat(*this)
{
    CreateWorld(gravityX, gravityY, worldRect);
    // Seeding from the clock makes battles started at different times draw different random
    // numbers.
    VtRand_Seed(static_cast<unsigned int>(port::Clock::RealTime()));
    m_loading.ChooseTip();
    UserDataManager::GetInstance()->ResetDroppedItemCount();
    // The x part is the zoom itself. The y part of 0 tells RunIntro that the intro zoom has not
    // been started yet.
    m_zoom.SetCurrent(1.0, 0.0);
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (!tutorial->IsCategoryComplete(kTutorialCategory)) {
        tutorial->SetCategory(kTutorialCategory);
        tutorial->CompleteStep();
    }
    // The manager is shared and outlives the scene, so flags left set by an earlier battle could
    // hold this one in HoldForTutorial.
    tutorial->SetStepFlag(false);
    tutorial->SetHoldFlag(false);
    tutorial->SetSkillStepFlag(false);
}

SceneGame::~SceneGame()
{
    // These go here, in the derived destructor, because the base destructor runs afterwards and
    // deletes the units and the world; up to then both still exist for whatever is torn down here.
    m_terrain.reset();
    m_hud.reset();
    m_extraUnit.reset();
    m_tutorial.reset();
    m_notices.clear();
    m_requests.ClosePopups();
    m_loading.ClosePopups();
    PopupManager::GetInstance()->CloseAll();
    // The time scale belongs to a shared manager, so a slow-down still running when the battle
    // ends would otherwise carry over into the next scene.
    TimeManager::GetInstance()->StartTimeScale(1.0f, 1.0f, 0.0, 0);
    // The battle's daily-mission counts are written once, here.
    OnedayMissionProcess::GetInstance()->FileSave();
    ParticleManager::GetInstance()->Clear();
    TutorialManager* tutorial = TutorialManager::GetInstance();
    tutorial->SetCategory(-1);
    tutorial->SetStepFlag(false);
    tutorial->SetHoldFlag(false);
    tutorial->SetSkillStepFlag(false);
    // The state object is shared between battles too; a target still marked as found would let the
    // tutorial hold the next battle before its hero has found one.
    StateReady::Instance()->SetTargetFound(false);
}

void* SceneGame::GetSubObject()
{
    // Null until InitWith has run. The type is lost on the way out, so the caller must cast it
    // back to InterfaceGame.
    return m_hud.get();
}

void SceneGame::Update()
{
    // ChangeScene sets this flag, after which neither updates nor drawing reach the handlers while
    // the scene waits to be replaced.
    if (!m_stopped)
        (this->*m_updateHandlers[m_state])();
}

void SceneGame::Draw(int /*flag*/)
{
    if (!m_stopped)
        (this->*m_drawHandlers[m_state])();
}

void SceneGame::Touch(int /*flag*/)
{
    // Touches count only once the intro is over, and no longer after the hand-over to the result.
    if (m_state == kEnded || m_phase <= kIntro)
        return;
    // The revival overlay gets the touch first, but does not swallow it: the HUD handles the same
    // touch too.
    if (m_requests.GetRevival())
        m_requests.RevivalTouch();
    if (m_hud)
        m_hud->Touch();
}

void SceneGame::ChangeScene(int index)
{
    // Set before the callback, so the handlers are already shut off when the host hears of the
    // change. What follows the callback uses only shared managers, not members of this scene.
    m_stopped = true;
    if (ChangeSceneCallback callback = GetChangeSceneCallback())
        callback(index, this);
    SoundManager::GetInstance()->ReleaseAll();
    UserDataManager::GetInstance()->SetInBattle(false);
}

void SceneGame::SetHeroMoveSound(int soundId)
{
    if (m_heroMoveSound != -1)
        SoundManager::GetInstance()->StopSound(m_heroMoveSound);
    // Values of 0 or less fall back to sound 30, so -1 only ever means that no sound has been set
    // yet. The old sound is stopped, but the new one is not started here.
    m_heroMoveSound = soundId > 0 ? soundId : 30;
}

// SpreadPetAuras skips slots that are off, so a support that was on when its aura ended would stay
// on the units; this takes it away.
void SceneGame::ClearAuraFlags(bool attack, bool defence, bool heal, bool haste)
{
    for (UnitCharacter* unit : PlayerCharacters(*this, m_hero)) {
        if (attack)
            unit->SetAttackSupport(false);
        if (defence)
            unit->SetDefenceSupport(false);
        if (heal)
            unit->HealOverTime(false, kHealOffInterval, 0.0f);
        if (haste)
            unit->SetAttackSpeedSupport(false);
    }
}

void SceneGame::AddKillExp(int amount)
{
    // The amount is dropped, not saved for later, when there is no living hero in pet form.
    if (!m_hero || !m_hero->IsAlive() || !m_hero->IsPetForm())
        return;
    UserDataManager::GetInstance()->AddBattleSecondGain(amount);
    m_hero->ShowPetGrowthEffect();
}

void SceneGame::VictoryPose()
{
    for (int i = 0; i < GetObjectCount(kPlayerLayer); ++i) {
        auto* unit = dynamic_cast<UnitCharacter*>(GetObject(kPlayerLayer, i));
        // Ally flyers and the hero are left in their present state, as are units without hit
        // points.
        if (unit && unit != m_hero && unit->GetHp() > 0 && !(unit->GetKind() & UNIT_KIND_ALLY_FLYER))
            unit->GetFSM()->ChangeState(StateStageClear::Instance());
    }
    SoundManager::GetInstance()->PlaySound(kSoundCheer);
}

// One playing frame. The tutorial hold and the requests may end it early; after that the HUD runs
// even while time is stopped, but physics, spawning and units need the running clock. Physics
// steps before the units update, so they see the new body positions.
void SceneGame::UpdatePlaying()
{
    if (HoldForTutorial())
        return;
    if (!BeginPlayingFrame())
        return;
    UpdateInterface();
    if (!TimeManager::GetInstance()->IsRunning())
        return;
    StepWorld();
    UpdateSpawning();
    FinishPlayingFrame();
}

// The command and the reply of the frame, the shop and the hand-over to the result; false
// when the frame ends there.
bool SceneGame::BeginPlayingFrame()
{
    DispatchCommands();
    if (m_requests.RunShop())
        return false;
    DispatchReplies();
    if (!m_inPlay)
        return false;
    // FinishBattle starts a fade that brings y from 1 down to 0; reaching 0 is the signal to show
    // the result.
    if (m_fade.GetY() <= 0.0f) {
        m_state = kEnded;
        ChangeScene(kResultScene);
        return false;
    }
    return true;
}

void SceneGame::UpdateInterface()
{
    m_hud->Update();
    if (m_tutorial)
        m_tutorial->Update();
    // Placed before the caller's running-clock test, so the countdown is still served while the
    // battle is paused.
    UpdateRevivalCountdown();
}

// The physics, the fade and zoom tweens and the camera with its draw offset.
void SceneGame::StepWorld()
{
    GetWorld()->Step(kVelocityIterations, kPositionIterations);
    m_fade.Update();
    m_zoom.Update();
    GameCamera* camera = GameCamera::GetInstance();
    // The camera stops following once the battle is decided.
    if (m_phase <= kFighting)
        camera->Update();
    // Read after the camera has moved, so drawing uses this frame's view.
    camera->GetDrawOffset(&m_drawOffsetX, &m_drawOffsetY, &m_scaleCentreX, &m_scaleCentreY);
}

// The terrain, the units, particles and skills, then the battle's end and the extra unit.
void SceneGame::FinishPlayingFrame()
{
    m_terrain->Update();
    // True means the hero has just been deleted. Its pointer and the camera's target must be
    // cleared before anything below reads them; CheckBattleEnd then takes the null hero as a loss.
    if (UpdateObjects()) {
        m_hero = nullptr;
        GameCamera::GetInstance()->SetTarget(nullptr, 0.0);
    } else {
        AfterUnitUpdate();
    }
    UpdateParticles();
    UpdateSkills();
    CheckBattleEnd();
    ApplyHeroSkill();
    UpdateExtraUnit();
}

// A tutorial step holds the battle while the hero has found its first target.
bool SceneGame::HoldForTutorial()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    const bool hold = tutorial->GetStepFlag() && StateReady::Instance()->IsTargetFound();
    // Both flags are written every frame, on and off alike, so the hold releases itself as soon as
    // its condition ends.
    tutorial->SetHoldFlag(hold);
    tutorial->SetSkillStepFlag(hold);
    m_tutorialTimeFactor = hold ? kTutorialTimeFactor : 0.0f;
    if (!hold)
        return false;
    // A held frame ends before the requests, the HUD and the physics run, so the tutorial has to
    // be updated from here to be able to move on.
    m_hud->BeginBattleClock();
    if (m_tutorial)
        m_tutorial->Update();
    return true;
}

void SceneGame::AfterUnitUpdate()
{
    // UpdateObjects reports the hero's death only in the frame of the deletion; in later frames
    // the hero may simply be missing.
    if (!m_hero)
        return;
    FadeBases();
    if (m_hero->IsPetForm())
        SpreadPetAuras();
}

// A base the hero stands in front of is drawn see-through.
void SceneGame::FadeBases()
{
    // Positions and widths are in pixels and are compared in metres.
    const float hero = static_cast<float>(m_hero->GetPosition().x) / kPixelsPerMetre;
    auto span = [](const UnitBasic* base, float* x, float* half) {
        *x = static_cast<float>(base->GetPosition().x) / kPixelsPerMetre;
        *half = base->GetWidth() / 2 / kPixelsPerMetre;
    };
    float x = 0.0f;
    float half = 0.0f;
    if (const UnitBasic* base = m_terrain->GetPlayerBaseUnit()) {
        span(base, &x, &half);
        // True until the hero has passed the base's right edge: a base at 5 metres and 4 wide ends
        // at 7, so a hero at 6 fades it and one at 8 does not.
        m_terrain->SetPlayerBaseFade(!(hero > x + half));
    }
    if (const UnitBasic* base = m_terrain->GetEnemyBaseUnit()) {
        span(base, &x, &half);
        // The mirror case, using the left edge: a base at 40 metres and 4 wide begins at 38, so a
        // hero at 39 fades it and one at 37 does not.
        m_terrain->SetEnemyBaseFade(!(hero < x - half));
    }
}

void SceneGame::SpreadPetAuras()
{
    const float heroX = static_cast<float>(m_hero->GetPosition().x) / kPixelsPerMetre;
    const CharacterProperty* stats = m_hero->GetStats();
    for (UnitCharacter* unit : PlayerCharacters(*this, m_hero)) {
        const float unitX = static_cast<float>(unit->GetPosition().x) / kPixelsPerMetre;
        // Exactly 2.5 metres still counts as near; height plays no part.
        const bool near = std::fabs(heroX - unitX) <= kAuraReach;
        for (int slot = 0; slot < kAuraSlots; ++slot) {
            // A slot that is off is left alone rather than cleared; clearing is the job of
            // ClearAuraFlags.
            if (!m_hero->IsAuraOn(slot))
                continue;
            switch (slot) {
            case kAttackAura:
                // Passing the nearness itself also withdraws the support as soon as a unit leaves
                // the reach; the other auras work the same way.
                unit->SetAttackSupport(near);
                break;
            case kDefenceAura:
                unit->SetDefenceSupport(near);
                break;
            case kHealAura:
                // The table holds the interval in thousandths, so 1500 becomes 1.5. Without stats
                // both values are 0.
                unit->HealOverTime(near, stats ? stats->petRegenInterval / 1000.0 : 0.0,
                                   stats ? stats->petRegen : 0.0f);
                break;
            case kHasteAura:
                unit->SetAttackSpeedSupport(near);
                break;
            default:
                break;
            }
        }
    }
}

void SceneGame::UpdateExtraUnit()
{
    if (!m_extraUnit)
        return;
    m_extraUnit->Update();
    // The scene member owns this unit, so resetting it deletes the unit; nothing may touch it
    // after this line.
    if (!m_extraUnit->IsAlive())
        m_extraUnit.reset();
}

void SceneGame::CheckBattleEnd()
{
    switch (m_phase) {
    case kIntro:
        RunIntro(kIntroZoom);
        break;
    case kFighting:
        CheckFighting();
        break;
    case kLost:
    // FinishBattle moves on to kEnding, which falls into the default case, so the result is stored
    // once and the fade is not restarted every frame.
    case kWon:
        FinishBattle();
        break;
    default:
        break;
    }
}

// Runs once a frame and leaves at the first stage that is not done: hero present, fade light
// enough, zoom started, zoom finished. Only then does the fight begin.
void SceneGame::RunIntro(float zoomTarget)
{
    if (!m_hero)
        return;
    GameCamera::GetInstance()->SetZoom(m_zoom.GetX());
    if (m_fade.GetX() > 0.9f)
        return;
    // The tween carries y from 0 to 1 alongside the zoom, so y is 0 only before the start; without
    // this mark the finished zoom would start over.
    if (m_zoom.GetY() == 0.0f) {
        m_zoom.Start(1.0f, 0.0f, zoomTarget, 1.0f, kIntroZoomSeconds, Tween::kLinear);
        return;
    }
    if (m_zoom.IsActive())
        return;
    // Reset here so that the intro does not count against the time limit.
    StageMapData::GetInstance()->ResetPlayTime();
    m_hud->StartClocks();
    m_phase = kFighting;
    m_hero->GetFSM()->ChangeState(StateReady::Instance());
    if (m_tutorial)
        m_tutorial->Activate();
}

void SceneGame::LoseHero()
{
    SoundManager::GetInstance()->StopSound(m_heroMoveSound);
    // The old offer is cleared before the new one is made, and the phase is already kLost when
    // OfferRevival runs.
    m_phase = kLost;
    m_hud->ClearRevivalOffer();
    OfferRevival();
}

void SceneGame::CheckFighting()
{
    // The hero is checked before the base, so when both fall in the same frame the revival offer
    // is still made.
    if (!m_hero) {
        LoseHero();
        return;
    }
    if (!m_terrain->GetPlayerBaseUnit()) {
        m_phase = kLost;
        return;
    }
    // In this mode only the loss of the hero or of the player's base ends the fight; victory and
    // the time limit are skipped.
    if (m_infinityMode)
        return;
    StageMapData* map = StageMapData::GetInstance();
    const UnitBox2dObject* enemyBase = m_terrain->GetEnemyBaseUnit();
    if (!enemyBase) {
        // -1 means no time limit. With a limit, the fall of the enemy base wins at once; without
        // one, the enemy layer must be empty too, and until then the banner advances and time goes
        // on.
        if (m_hud->GetTimeLimit() != -1 || GetObjectCount(kEnemyLayer) == 0) {
            m_phase = kWon;
            VictoryPose();
            return;
        }
        m_hud->AdvanceStageBanner();
        map->UpdatePlayTime();
    } else if (enemyBase->GetHp() > 0) {
        // Time stands still while a base with no hit points left is still present, so its collapse
        // does not use up the limit.
        map->UpdatePlayTime();
    }
    // Reaching the limit exactly is still allowed: with 120, a play time of 120.0 goes on and
    // 120.1 loses.
    if (m_hud->GetTimeLimit() != -1 && map->GetPlayTime() > m_hud->GetTimeLimit())
        m_phase = kLost;
}

void SceneGame::FinishBattle()
{
    m_endTime = TimeManager::GetInstance()->GetTotalTime();
    UserDataManager::GetInstance()->SetBattleResult(m_phase == kWon ? 1 : 0,
                                                    StageMapData::GetInstance()->GetPlayTime());
    RecordCoopDamage();
    // Over 1.85 seconds x rises from 0 to 0.7 while y falls from 1 to 0; BeginPlayingFrame waits
    // for that y.
    m_fade.Start(0.0f, 1.0f, 0.7f, 0.0f, 1.85f, Tween::kLinear);
    m_phase = kEnding;
}

// On a co-op stage the enemy base is the attack's boss, which started with the attack's hit points left.
void SceneGame::RecordCoopDamage() const
{
    const StageRecord* record = CurrentStage();
    if (!record || !record->flag19)
        return;
    UserDataManager* user = UserDataManager::GetInstance();
    const UnitBox2dObject* boss = m_terrain ? m_terrain->GetEnemyBaseUnit() : nullptr;
    // A missing boss and one below zero both count as 0 left. With 5000 at the start, 1200 left
    // records 3800 and a fallen boss the full 5000.
    const int32_t hpLeft = boss ? std::max(0, boss->GetHp()) : 0;
    user->AddBattleTime(user->GetAttackGame().hpIs - hpLeft);
}

void SceneGame::UpdateLoading()
{
    m_loading.Update();
}

void SceneGame::Init()
{
    InitWith(std::make_unique<InterfaceGame>(this, m_infinityMode));
}

void SceneGame::InitWith(std::unique_ptr<InterfaceGame> hud)
{
    // The HUD is stored first because CreateHero hands it the hero's maximum hit points. Without a
    // player base there is no hero, and the remaining setup is skipped.
    m_hud = std::move(hud);
    if (!CreateHero())
        return;
    m_endTime = 0.0;
    m_notices.clear();
    m_extraUnit.reset();
    ApplySkillEquipBonus();
}

UnitCharacter* SceneGame::CreateHero()
{
    if (m_hero)
        m_hero->SetAlive(false);
    m_hero = nullptr;
    const UnitBox2dObject* base = m_terrain ? m_terrain->GetPlayerBaseUnit() : nullptr;
    if (!base)
        return nullptr;
    UserDataManager* user = UserDataManager::GetInstance();
    const VtPoint at = base->GetPosition();
    SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->Get(kSheetArmy);
    // The hero starts at the base's bottom edge, since y grows downwards: a base centred at 400
    // and 128 high puts it at 464.
    m_hero = new UnitCharacter(this, sprite, kHeroId, static_cast<float>(at.x),
                               static_cast<float>(at.y + base->GetHeight() / 2), 0, user->GetPlayerValues()->level, 0);
    // From here the layer owns the hero; m_hero is only a borrowed pointer.
    AddObject(kPlayerLayer, m_hero);
    const bool tutorial = TutorialManager::GetInstance()->IsTutorialStage();
    GameDataTable* tables = GameDataTable::GetInstance();
    const CharacterProperty* heroRecord = tables->FindCharacter(kHeroId);
    const ItemData* weapon = heroRecord ? heroRecord->equipment[0] : nullptr;
    // The tutorial stage overrides the equipment; otherwise the item in slot 0 decides, and an
    // empty slot gives the default shot.
    user->SetHeroShotSymbol(tutorial ? kTutorialShot : weapon ? weapon->GetShotSymbol() : kDefaultShot);
    if (m_hud)
        m_hud->SetHeroMaxHp(static_cast<float>(m_hero->GetMaxHp()));
    const PetRecord* pet = user->GetSelectedPet();
    // Same precedence for the move sound: the tutorial's pet, then the selected pet, then the
    // hero's own sound.
    const CharacterProperty* soundRecord = tutorial ? tables->FindCharacter(kTutorialPet)
                                           : pet    ? tables->FindCharacter(pet->dataTableId)
                                                    : nullptr;
    SetHeroMoveSound(soundRecord ? soundRecord->moveSound : static_cast<int>(kSoundHeroMove));
    return m_hero;
}

void SceneGame::ApplySkillEquipBonus()
{
    GameDataTable* tables = GameDataTable::GetInstance();
    const CharacterProperty* hero = tables->FindCharacter(kHeroId);
    for (int skill = 0; skill < UserDataManager::kSkillCount; ++skill) {
        SkillProperty* record = tables->GetSkill(skill);
        if (!record)
            continue;
        // The records live in the shared table and outlast the battle, so without this reset each
        // battle would add its bonus to the last one's.
        record->battleValue = 0.0f;
        for (int slot = 0; hero && slot < CharacterProperty::kItemKinds; ++slot) {
            // Bonuses are in thousandths: items with 150 and 50 add up to 0.2. Every skill gets
            // the same sum over all equipped items.
            if (const ItemData* item = hero->equipment[slot])
                record->battleValue += item->GetSkillBonus() / 1000.0f;
        }
    }
}

int SceneGame::ChooseBattleMusic() const
{
    const StageRecord* record = CurrentStage();
    if (!record)
        return kSoundFirstStageMusic;
    // The stage's music number is an offset from the first stage tune, so 2 plays the sound two
    // after it; flag19 overrides it.
    return record->flag19 ? kSoundTimeLimitMusic : record->music + kSoundFirstStageMusic;
}

const StageRecord* SceneGame::CurrentStage() const
{
    const StageMapData* map = StageMapData::GetInstance();
    return StageTable::GetInstance()->FindStage(map->GetWorld(), map->GetStage());
}
