// The battle's loading: one step per frame while the marker walks the loading bar and the
// soul price is paid; the hero, the tutorial, and the start of play.

#include "engine/graphics/VtSystemFont.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/battle/GameCamera.h"
#include "game/battle/SceneGame.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/battle/terrain/Terrain.h"
#include "game/battle/tutorial/IngameTutorial_Default.h"
#include "game/battle/tutorial/IngameTutorial_DefenceMode.h"
#include "game/battle/tutorial/IngameTutorial_Skill.h"
#include "game/battle/tutorial/IngameTutorial_Stage1.h"
#include "game/battle/tutorial/IngameTutorial_Stage2.h"
#include "game/battle/tutorial/IngameTutorial_Support.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ActivityIndicator.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitWaveEffect.h"

#include <cstdlib>
#include <cstring>

namespace {

// The awakened skins, loaded with the army by step 3.
constexpr int kAwakenedSprites[] = {kSheetArmySecond, kSheetArmyThird};
// Button ids work in pairs: the id given to AddButton must be the one PollLoadingPopups asks
// about, or a click goes unnoticed.
constexpr int kOkButton = 11;
constexpr int kCancelButton = 104;
constexpr int kTutorialPet = 140;
// Shot symbol forced on the hero in tutorial stages, whatever weapon is equipped; kDefaultShot
// serves a hero without a weapon.
constexpr int kTutorialShot = 475;
constexpr int kDefaultShot = 300;
constexpr int kBattleStartMission = 2;
constexpr int kFollowOn = 1;
constexpr float kSlowStages = 1.0f;
constexpr float kFastStages = 1.25f;

} // namespace

// Runs once per frame. Each call does at most one loading step, so the marker keeps moving between
// the heavy loads. Once the steps are done, the start permission decides: an error box, the
// battle, or more waiting.
void SceneGame::UpdateLoading()
{
    m_loadingMarker.Update();
    DispatchReplies();
    bool ready = false;
    // While m_loadingFailed is set no step runs and ready stays false, so the battle cannot start
    // even if the soul payment has been granted.
    if (m_loadingFailed) {
        // A failed step waits for its message box.
    } else if (m_loadingStep >= kLoadingSteps) {
        ready = true;
        // The counter goes on rising here while the permission or the marker is awaited, so past
        // this point it must be tested with >= and not with ==.
        ++m_loadingStep;
    } else if (RunLoadingStep(m_loadingStep)) {
        // The step is raised first, because RestartLoadingMarker aims at the place that belongs to
        // the new value.
        ++m_loadingStep;
        RestartLoadingMarker();
    } else {
        // Latching the failure keeps the same step from running again next frame and opening
        // another box.
        m_loadingFailed = true;
        ShowMapDataError();
    }
    if (ready) {
        // Payment errors wait until the steps are done. The permission is put back to
        // kNoPermission after the box opens; otherwise the box would be reopened each frame.
        if (m_startPermission == kServerFailure) {
            ShowServerError();
            m_startPermission = kNoPermission;
        } else if (m_startPermission == kNotEnoughSoul) {
            ShowUseSoulError();
            // Cleared as above. This box offers no retry, so the way on from here leads to the
            // lobby.
            m_startPermission = kNoPermission;
        } else if (m_startPermission == kMayStart && !m_loadingMarker.IsActive()) {
            StartBattle();
        }
    }
    // Polled in every state, a failed load included, since the map error box is answered here too.
    PollLoadingPopups();
}

// Sends the marker from where it stands to the point of the current step, so a restart in mid-walk
// causes no jump. Without a bar symbol, or once the steps have run out, the walk in progress is
// left to finish.
void SceneGame::RestartLoadingMarker()
{
    const VtSpriteNSymbol* bar = m_loadingBar ? m_loadingBar->GetSymbol(0) : nullptr;
    if (m_loadingStep >= kLoadingSteps || !bar)
        return;
    const double width = VtDevice_GetScreenRect().width;
    const double barWidth = bar->sourceRect.width;
    // The bar is centred and divided into kLoadingSteps - 1 parts. With a screen 800 wide and a
    // bar 300 wide, step 0 lies at 400 - 150 = 250 and step kLoadingSteps - 1 at 250 + 300 = 550,
    // the right end.
    const double x = width / 2 - barWidth / 2 + barWidth * m_loadingStep / (kLoadingSteps - 1);
    // Each restart gives the walk a fresh 3 seconds. The last one therefore sets how long
    // UpdateLoading still waits for the marker after the loading itself is done.
    m_loadingMarker.Start(m_loadingMarker.GetX(), m_loadingMarker.GetY(), static_cast<float>(x), m_loadingMarker.GetY(),
                          3.0f, Tween::kLinear);
}

// Returns false to stop the loading; steps 0, 1 and 12 can do so. The order matters: step 1 builds
// the terrain from the map of step 0, and step 12 stands the hero at the player base of that
// terrain. Sprite sheets that come back null do not fail a step.
bool SceneGame::RunLoadingStep(int step)
{
    SpriteDataManagerAtlas* sprites = SpriteDataManagerAtlas::GetInstance();
    switch (step) {
    case 0:
        return LoadMapObjects();
    case 1:
        return BeginStage();
    case 2:
        sprites->SetupHeroSprites();
        return true;
    case 3:
        sprites->Get(kSheetArmy);
        for (int id : kAwakenedSprites)
            sprites->Get(id);
        return true;
    case 4:
        LoadPetSprite();
        return true;
    case 5:
        sprites->Get(kSheetCostume);
        return true;
    case 6:
        SoundManager::GetInstance()->PreloadBattleSounds();
        return true;
    case 7:
        sprites->Get(kSheetAttackEffect);
        return true;
    case 8:
        sprites->Get(kSheetItem);
        return true;
    case 9:
        // This sheet is kept in m_unitSprite, while the results of the neighbouring sheet steps
        // are dropped.
        m_unitSprite = sprites->Get(kSheetInGameUi);
        return true;
    case 10:
        sprites->Get(kSheetSkillEffect);
        return true;
    case 11:
        sprites->Get(kSheetEffect);
        sprites->Get(kSheetUi2);
        return true;
    case 12:
        Init();
        // Init returns nothing, so the hero pointer tells whether it worked: CreateHero leaves it
        // null when there is no player base.
        return m_hero != nullptr;
    case 13:
        m_battleMusic = ChooseBattleMusic();
        return true;
    case 14: {
        const StageMapData* map = StageMapData::GetInstance();
        ItemPropertyManager::GetInstance()->LoadDropCandidates(map->GetWorld(), map->GetStage());
        return true;
    }
    case 15:
        CreateTutorial();
        return true;
    // A step number without a case counts as done, so a larger kLoadingSteps would merely add
    // empty frames.
    default:
        return true;
    }
}

// Step 0 lets go of the earlier sounds, resets the per-battle counters, places the marker, builds
// the map and settles the price of the stage. The price comes last, so a map that cannot be built
// asks for no soul.
bool SceneGame::LoadMapObjects()
{
    SoundManager* sound = SoundManager::GetInstance();
    sound->ReleaseStreams();
    sound->StopBGM();
    sound->ReleaseAll();
    MoneyManager::GetInstance()->SetDisplayMask(0);
    UserDataManager* user = UserDataManager::GetInstance();
    user->SetInBattle(true);
    // UseHeroSkill adds to the usage counters, so they have to start each battle from zero.
    user->ResetUsageCounters();
    user->ResetBlueSpentInBattle();
    m_loadingBar = SpriteDataManagerAtlas::GetInstance()->Get(kSheetLoading);
    const VtSpriteNSymbol* bar = m_loadingBar ? m_loadingBar->GetSymbol(0) : nullptr;
    const VtRect screen = VtDevice_GetScreenRect();
    const double barWidth = bar ? bar->sourceRect.width : 0.0;
    // The marker starts at the left end of the bar, the same x that step 0 gives in
    // RestartLoadingMarker. Without a bar the width is 0 and it stays at the middle of the screen.
    m_loadingMarker.SetCurrent(screen.width / 2 - barWidth / 2, screen.height - 80);
    StageMapData* map = StageMapData::GetInstance();
    if (!map->BuildMap())
        return false;
    const StageRecord* record = StageTable::GetInstance()->FindStage(map->GetWorld(), map->GetStage());
    // A stage that costs nothing may start without asking. A missing record passes here too, but
    // BeginStage stops the loading for it one step later.
    if (!record || record->soulCost == 0)
        m_startPermission = kMayStart;
    else
        RequestUseSoul();
    return true;
}

// Step 1 records which stage is being played and builds its terrain. It returns false when the
// stage table has no record for the world and stage.
bool SceneGame::BeginStage()
{
    StageMapData* map = StageMapData::GetInstance();
    const int world = map->GetWorld();
    const int stage = map->GetStage();
    UserDataManager* user = UserDataManager::GetInstance();
    user->BeginBattle(world, stage);
    // Has to be set before BackgroundSpriteSet below and before Init, which hands it to the HUD.
    m_infinityMode = world == kInfinityWorld;
    // Infinity worlds are not remembered as the last stage played.
    if (world < kInfinityWorld) {
        user->GetOptions()->lastPlayed[0] = world;
        user->GetOptions()->lastPlayed[1] = stage;
    }
    user->Save();
    const StageRecord* record = StageTable::GetInstance()->FindStage(world, stage);
    if (!record)
        return false;
    m_orbMana = record->manaPerOrb;
    m_terrain = std::make_unique<Terrain>(this, GetWorld(), map);
    // On a flag19 stage the hit points of the enemy base come from the player's attack-game
    // record. ChooseBattleMusic tests the same flag.
    if (record->flag19) {
        if (UnitBox2dObject* enemyBase = m_terrain->GetEnemyBaseUnit()) {
            const AttackGameRecord& defended = user->GetAttackGame();
            enemyBase->SetHp(defended.hpMax, defended.hpIs);
        }
    }
    m_backgroundSprite = SpriteDataManagerAtlas::GetInstance()->Get(BackgroundSpriteSet(*record));
    return true;
}

// Picks the background sheet id. World 3 gives 4, and infinity world 100 gives 100 % 100 + 1 = 1.
// Defence battles go by the map name instead of the world.
int SceneGame::BackgroundSpriteSet(const StageRecord& record) const
{
    const int world = StageMapData::GetInstance()->GetWorld();
    if (m_infinityMode)
        return world % 100 + 1;
    if (!UserDataManager::GetInstance()->IsDefenceBattle())
        return world + 1;
    // The number after the first 'w' of the map name.
    const char* w = std::strchr(record.mapName.c_str(), 'w');
    // A map name such as "w5_2" gives atoi("5_2") = 5 and so sheet 6. Without a 'w', or with no
    // digits after it, the result is sheet 1.
    return 1 + (w ? std::atoi(w + 1) : 0);
}

// Tutorial stages use a fixed pet sheet and costume and ignore the player's choice. Otherwise the
// pet's type is an offset from kSheetFirstPet, and with no pet selected the first sheet is loaded
// with its costume untouched.
void SceneGame::LoadPetSprite()
{
    SpriteDataManagerAtlas* sprites = SpriteDataManagerAtlas::GetInstance();
    if (TutorialManager::GetInstance()->IsTutorialStage()) {
        m_petSprite = sprites->Get(kSheetTutorialPet);
        if (m_petSprite)
            m_petSprite->SetCostume(1, 4);
        return;
    }
    const PetRecord* pet = UserDataManager::GetInstance()->GetSelectedPet();
    m_petSprite = sprites->Get(pet ? kSheetFirstPet + pet->petType : kSheetFirstPet);
    // Levels count from 1 and costumes from 0: level 3 sets costume 2. Level 0 leaves the sheet as
    // it is.
    if (pet && pet->petLevel != 0 && m_petSprite)
        m_petSprite->SetCostume(1, pet->petLevel - 1);
}

void SceneGame::Init()
{
    InitWith(std::make_unique<InterfaceGame>(this, m_infinityMode));
}

// The HUD is stored before the hero is made because CreateHero writes the hero's maximum hit
// points to it. If no hero can be made, the rest is skipped and loading step 12 reports the
// failure.
void SceneGame::InitWith(std::unique_ptr<InterfaceGame> hud)
{
    m_hud = std::move(hud);
    if (!CreateHero())
        return;
    m_endTime = 0.0;
    m_notices.clear();
    m_extraUnit.reset();
    ApplySkillEquipBonus();
}

// Puts a new hero at the player base and returns it, or null without a base. The old hero is
// marked dead, not deleted, as it was handed to the player layer.
UnitCharacter* SceneGame::CreateHero()
{
    if (m_hero)
        m_hero->SetAlive(false);
    // Cleared before the base is checked, so a failed call leaves null and not the old hero.
    m_hero = nullptr;
    const UnitBox2dObject* base = m_terrain ? m_terrain->GetPlayerBaseUnit() : nullptr;
    if (!base)
        return nullptr;
    UserDataManager* user = UserDataManager::GetInstance();
    const VtPoint at = base->GetPosition();
    SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->Get(kSheetArmy);
    // The hero stands at the x of the base and half its height further in y: a base at y 300 with
    // height 100 puts the hero at 350. SummonArmyUnit uses the same rule for y.
    m_hero = new UnitCharacter(this, sprite, kHeroId, static_cast<float>(at.x),
                               static_cast<float>(at.y + base->GetHeight() / 2), 0, user->GetPlayerValues()->level, 0);
    AddObject(kPlayerLayer, m_hero);
    const bool tutorial = TutorialManager::GetInstance()->IsTutorialStage();
    GameDataTable* tables = GameDataTable::GetInstance();
    const CharacterProperty* heroRecord = tables->FindCharacter(kHeroId);
    const ItemData* weapon = heroRecord ? heroRecord->equipment[0] : nullptr;
    // The tutorial shot comes first, then that of the weapon in equipment slot 0, then the
    // default.
    user->SetHeroShotSymbol(tutorial ? kTutorialShot : weapon ? weapon->GetShotSymbol() : kDefaultShot);
    if (m_hud)
        m_hud->SetHeroMaxHp(static_cast<float>(m_hero->GetMaxHp()));
    const PetRecord* pet = user->GetSelectedPet();
    // The move sound follows the pet: the fixed tutorial pet, or else the selected one. With no
    // pet, or no record for it, kSoundHeroMove is used.
    const CharacterProperty* soundRecord = tutorial ? tables->FindCharacter(kTutorialPet)
                                           : pet    ? tables->FindCharacter(pet->dataTableId)
                                                    : nullptr;
    SetHeroMoveSound(soundRecord ? soundRecord->moveSound : static_cast<int>(kSoundHeroMove));
    return m_hero;
}

// Adds up the skill bonus of the hero's equipment and stores the total in each skill's
// battleValue. Items with bonuses 150 and 50 give 0.15 + 0.05 = 0.2.
void SceneGame::ApplySkillEquipBonus()
{
    GameDataTable* tables = GameDataTable::GetInstance();
    const CharacterProperty* hero = tables->FindCharacter(kHeroId);
    for (int skill = 0; skill < UserDataManager::kSkillCount; ++skill) {
        SkillProperty* record = tables->GetSkill(skill);
        if (!record)
            continue;
        // The record belongs to the shared table and outlives the battle; without this reset the
        // bonus would grow with each call. With no hero record it stays 0.
        record->battleValue = 0.0f;
        for (int slot = 0; hero && slot < CharacterProperty::kItemKinds; ++slot) {
            if (const ItemData* item = hero->equipment[slot])
                record->battleValue += item->GetSkillBonus() / 1000.0f;
        }
    }
}

// The record's music number is an offset: 0 plays the first stage music and 3 the sound three ids
// after it.
int SceneGame::ChooseBattleMusic() const
{
    const StageRecord* record = CurrentStage();
    if (!record)
        return kSoundFirstStageMusic;
    return record->flag19 ? kSoundTimeLimitMusic : record->music + kSoundFirstStageMusic;
}

// Stage numbers count from 0, so world 0 stage 0 gets IngameTutorial_Stage1. Stage 2 and stages 5
// to 19 of that world fall to the default tutorial, and stages outside these cases create none.
void SceneGame::CreateTutorial()
{
    const StageMapData* map = StageMapData::GetInstance();
    const int world = map->GetWorld();
    const int stage = map->GetStage();
    if (world == 1 && stage == 2) {
        m_tutorial = std::make_unique<IngameTutorial_DefenceMode>(this);
        return;
    }
    if (world != 0 || stage >= 20)
        return;
    switch (stage) {
    case 0:
        m_tutorial = std::make_unique<IngameTutorial_Stage1>(this);
        break;
    case 1:
        m_tutorial = std::make_unique<IngameTutorial_Stage2>(this);
        break;
    case 3:
        m_tutorial = std::make_unique<IngameTutorial_Skill>(this);
        TutorialManager::GetInstance()->SetStepFlag(true);
        break;
    case 4:
        m_tutorial = std::make_unique<IngameTutorial_Support>(this);
        break;
    default:
        m_tutorial = std::make_unique<IngameTutorial_Default>(this);
        break;
    }
}

// Switches from loading to play. It uses the terrain, player base and hero without checks, relying
// on step 12 having ended the loading if any of them was missing.
void SceneGame::StartBattle()
{
    m_state = kPlaying;
    m_loadingBar = nullptr;
    StageMapData* map = StageMapData::GetInstance();
    const VtPoint base = m_terrain->GetPlayerBaseUnit()->GetPosition();
    GameCamera* camera = GameCamera::GetInstance();
    camera->SetWorld(map->GetMapWidth(), map->GetMapHeight(), static_cast<float>(base.x), static_cast<float>(base.y));
    camera->SetFollow(kFollowOn);
    camera->SetZoom(1.0f);
    camera->SetTarget(m_hero->GetBody(), 0.0);
    // The x of this tween runs from 2.0 to 0.0 in 1.5 seconds while its y stays at 1.0.
    m_fade.Start(2.0f, 1.0f, 0.0f, 1.0f, 1.5f, Tween::kLinear);
    SoundManager* sound = SoundManager::GetInstance();
    // If the chosen music cannot be played, the first stage music takes its place, and
    // m_battleMusic is changed so that it still names the track asked for last.
    if (!sound->PlaySound(m_battleMusic)) {
        m_battleMusic = kSoundFirstStageMusic;
        sound->PlaySound(m_battleMusic);
    }
    ApplyBattleSpeed();
    VtSystemFont::GetInstance()->ReleaseAll();
    // Uses up the permission, so that another pass through UpdateLoading would not start the
    // battle a second time.
    m_startPermission = kNoPermission;
    if (!m_infinityMode)
        OnedayMissionProcess::GetInstance()->AddProgress(kBattleStartMission, m_battleMode, 1);
}

// The option's time scale by the stage: 1.0 for stages 0-19, 1.25 for 20-59, kept from 60 on.
void SceneGame::ApplyBattleSpeed()
{
    UserDataManager* user = UserDataManager::GetInstance();
    // A reference into the player's options, so the value set here outlasts the battle. That is
    // what a stage of 60 or more picks up when nothing is assigned.
    float& scale = user->GetOptions()->optionValue;
    const bool byStage = m_battleMode == 0 || user->IsDefenceStage();
    if (byStage) {
        // Integer division forms the groups: stage 45 gives 2 and the fast scale, stage 75 gives 3
        // and leaves the option alone.
        const int group = StageMapData::GetInstance()->GetStage() / 20;
        if (group == 0)
            scale = kSlowStages;
        else if (group == 1 || group == 2)
            scale = kFastStages;
    } else {
        scale = kFastStages;
    }
    // The player's own game speed multiplies the scale: 1.25 with a speed of 2 gives 2.5.
    const float speed = scale * user->GetGameSpeed();
    TimeManager::GetInstance()->StartTimeScale(speed, speed, 0.0, 0);
}

// Answers the three loading boxes; a handle of -1 means that box is not open. On the server error,
// Ok asks for the soul payment again and Cancel gives up.
void SceneGame::PollLoadingPopups()
{
    PopupManager* popups = PopupManager::GetInstance();
    if (m_serverError != -1) {
        if (popups->IsButtonClicked(m_serverError, kOkButton)) {
            popups->ClosePopup(m_serverError);
            // The handle is cleared before the new request, so the retry starts with no box on
            // record and a later failure can show a new one.
            m_serverError = -1;
            RequestUseSoul();
        } else if (popups->IsButtonClicked(m_serverError, kCancelButton)) {
            popups->ClosePopup(m_serverError);
            m_serverError = -1;
            ReturnToLobby();
        }
    }
    // These two boxes have Ok alone, and it leads to the lobby. Pointers are looped over so that
    // the member itself is set back to -1.
    for (int* handle : {&m_useSoulError, &m_mapError}) {
        if (*handle != -1 && popups->IsButtonClicked(*handle, kOkButton)) {
            popups->ClosePopup(*handle);
            *handle = -1;
            ReturnToLobby();
        }
    }
}

// The common way out for all three boxes: Cancel on the server error, Ok on the others.
void SceneGame::ReturnToLobby()
{
    StageMapData::GetInstance()->Clear();
    ChangeScene(kLobbyScene);
    ActivityIndicator::GetInstance()->Show();
}

// Closing the previous box first keeps m_serverError pointing at the one box that is open.
// UpdateLoading calls this with the steps done, so a retry repeats the payment and not the
// loading.
void SceneGame::ShowServerError()
{
    PopupManager* popups = PopupManager::GetInstance();
    popups->ClosePopup(m_serverError);
    m_serverError = popups->OpenPopup(kPopupMessageBox, kPopupFrame,
                                      TextScript::GetInstance()->GetText("server_conn_err_sceneresult"));
    popups->AddButton(m_serverError, kOkButton);
    popups->AddButton(m_serverError, kCancelButton);
}

// Built like the server error box but without Cancel, because asking again is not offered here.
void SceneGame::ShowUseSoulError()
{
    PopupManager* popups = PopupManager::GetInstance();
    popups->ClosePopup(m_useSoulError);
    m_useSoulError =
        popups->OpenPopup(kPopupMessageBox, kPopupFrame, TextScript::GetInstance()->GetText("use_soul_error"));
    popups->AddButton(m_useSoulError, kOkButton);
}

// A stage that cannot be built: its record, its map or its player base is missing.
void SceneGame::ShowMapDataError()
{
    // m_loadingStep was not raised after the failure, so the log names the step at fault: 0 for
    // the map, 1 for the stage record, 12 for the hero.
    VtDebug_Log("SceneGame : stage %d-%d cannot be loaded (loading step %d)", StageMapData::GetInstance()->GetWorld(),
                StageMapData::GetInstance()->GetStage(), m_loadingStep);
    PopupManager* popups = PopupManager::GetInstance();
    popups->ClosePopup(m_mapError);
    m_mapError = popups->OpenPopup(kPopupMessageBox, kPopupFrame, "Map Data Error!");
    popups->AddButton(m_mapError, kOkButton);
}

// Looks the record up anew on each call and can return null, so callers have to check it as
// ChooseBattleMusic does.
const StageRecord* SceneGame::CurrentStage() const
{
    const StageMapData* map = StageMapData::GetInstance();
    return StageTable::GetInstance()->FindStage(map->GetWorld(), map->GetStage());
}
