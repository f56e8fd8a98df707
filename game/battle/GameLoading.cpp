/*
 * Prepares a battle in small steps, one per Update, and then hands control to play. RunStep holds
 * the steps and m_step counts them; a step that returns false sets m_failed and ends the loading
 * in a message box. Step 0 also settles whether the stage costs soul, and the answer lands in the
 * scene's m_startPermission while the other steps run. The battle starts when the steps are done,
 * the permission is kMayStart and the progress marker has stopped. The order matters: the map
 * comes before the terrain, and terrain and hero before StartBattle, which uses both unchecked.
 */
#include "game/battle/GameLoading.h"

#include "engine/graphics/VtSystemFont.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtRand.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/battle/GameCamera.h"
#include "game/battle/SceneGame.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/battle/terrain/Terrain.h"
#include "game/battle/tutorial/IngameTutorial.h"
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
#include <vector>

namespace {

// The awakened skins, loaded with the army by step 3.
constexpr int kAwakenedSprites[] = {kSheetArmySecond, kSheetArmyThird};
// The same ids go to AddButton and IsButtonClicked, so a popup answers only to the buttons it was
// given.
constexpr int kOkButton = 11;
constexpr int kCancelButton = 104;
constexpr int kBattleStartMission = 2;
constexpr int kFollowOn = 1;
constexpr float kSlowStages = 1.0f;
constexpr float kFastStages = 1.25f;

// A uniform pick among the owned army units, -1 for none.
int PickOwnedArmy()
{
    std::vector<int> owned;
    UserDataManager* user = UserDataManager::GetInstance();
    for (int i = 0; i < UserDataManager::kArmyCount; ++i) {
        if (user->GetArmy(i)->owned)
            owned.push_back(i);
    }
    if (owned.empty())
        return -1;
    // The cast makes the modulo unsigned, so the index stays in range. With armies 0, 3 and 5
    // owned, a draw of 7 gives 7 % 3 = 1, which is army 3.
    return owned[static_cast<size_t>(VtRand_Next()) % owned.size()];
}

} // namespace

GameLoading::GameLoading(SceneGame& scene) : m_scene(scene) {}

// Draws the tip and the army independently; m_tipArmy is -1 when no army is owned.
void GameLoading::ChooseTip()
{
    m_tip = TextScript::GetInstance()->GetRandomTip();
    m_tipArmy = PickOwnedArmy();
}

// Closes the boxes but leaves the handle members set, unlike PollPopups, which puts them back to
// -1.
void GameLoading::ClosePopups()
{
    PopupManager* popups = PopupManager::GetInstance();
    for (int handle : {m_useSoulError, m_serverError, m_mapError})
        popups->ClosePopup(handle);
}

void GameLoading::Update()
{
    m_marker.Update();
    // Replies are handed out before the permission is tested below, so one that arrives now can
    // count in this same update.
    m_scene.DispatchReplies();
    bool ready = false;
    // At most one step runs per update, so the marker can move between steps. m_failed is never
    // cleared here, which keeps a failed step from running again.
    if (m_failed) {
        // A failed step waits for its message box.
    } else if (m_step >= SceneGame::kLoadingSteps) {
        ready = true;
        ++m_step;
    } else if (m_scene.RunLoadingStep(m_step)) {
        ++m_step;
        RestartMarker();
    } else {
        m_failed = true;
        ShowMapDataError();
    }
    // Permission is looked at only after the last step, so a soul or server error that comes early
    // waits until loading is done. Setting kNoPermission after showing a box keeps it from opening
    // again on every update.
    if (ready) {
        if (m_scene.m_startPermission == SceneGame::kServerFailure) {
            m_scene.ShowServerError();
            m_scene.m_startPermission = SceneGame::kNoPermission;
        } else if (m_scene.m_startPermission == SceneGame::kNotEnoughSoul) {
            m_scene.ShowUseSoulError();
            // The battle waits for the marker to finish its last move, even if the permission came
            // long before.
            m_scene.m_startPermission = SceneGame::kNoPermission;
        } else if (m_scene.m_startPermission == SceneGame::kMayStart && !m_marker.IsActive()) {
            StartBattle();
        }
    }
    PollPopups();
}

// Sends the marker from where it is now to the place that fits m_step. On an 800-wide screen with
// a 400-wide bar it runs from 200 at step 0 to 600 at step kLoadingSteps - 1. Once m_step reaches
// kLoadingSteps nothing restarts, so the marker comes to rest at the right end.
void GameLoading::RestartMarker()
{
    const VtSpriteNSymbol* bar = m_bar ? m_bar->GetSymbol(0) : nullptr;
    if (m_step >= SceneGame::kLoadingSteps || !bar)
        return;
    const double width = VtDevice_GetScreenRect().width;
    const double barWidth = bar->sourceRect.width;
    const double x = width / 2 - barWidth / 2 + barWidth * m_step / (SceneGame::kLoadingSteps - 1);
    m_marker.Start(m_marker.GetX(), m_marker.GetY(), static_cast<float>(x), m_marker.GetY(), 3.0f, Tween::kLinear);
}

// Returns false only where the battle could not go on: no map, no stage record or no hero. The
// sheet steps return true whatever Get gives back, so a missing sheet does not stop the loading.
bool GameLoading::RunStep(int step)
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
        m_scene.m_unitSprite = sprites->Get(kSheetInGameUi);
        return true;
    case 10:
        sprites->Get(kSheetSkillEffect);
        return true;
    case 11:
        sprites->Get(kSheetEffect);
        sprites->Get(kSheetUi2);
        return true;
    // Placed after the sheet steps, so the sprites have been requested before the scene sets
    // itself up. StartBattle aims the camera at the hero without a null check, hence the test
    // here.
    case 12:
        m_scene.Init();
        return m_scene.m_hero != nullptr;
    case 13:
        m_scene.m_battleMusic = m_scene.ChooseBattleMusic();
        return true;
    case 14: {
        const StageMapData* map = StageMapData::GetInstance();
        ItemPropertyManager::GetInstance()->LoadDropCandidates(map->GetWorld(), map->GetStage());
        return true;
    }
    case 15:
        m_scene.CreateTutorial();
        return true;
    // A step number without a case counts as done, so a gap in the numbering does not block the
    // loading.
    default:
        return true;
    }
}

bool GameLoading::LoadMapObjects()
{
    SoundManager* sound = SoundManager::GetInstance();
    // The old sounds go before step 6 preloads those of the battle; releasing after that step
    // would undo it.
    sound->ReleaseStreams();
    sound->StopBGM();
    sound->ReleaseAll();
    MoneyManager::GetInstance()->SetDisplayMask(0);
    UserDataManager* user = UserDataManager::GetInstance();
    user->SetInBattle(true);
    user->ResetUsageCounters();
    user->ResetBlueSpentInBattle();
    m_bar = SpriteDataManagerAtlas::GetInstance()->Get(kSheetLoading);
    const VtSpriteNSymbol* bar = m_bar ? m_bar->GetSymbol(0) : nullptr;
    const VtRect screen = VtDevice_GetScreenRect();
    const double barWidth = bar ? bar->sourceRect.width : 0.0;
    // Starts the marker at the bar's left edge, 80 above the bottom of the screen. RestartMarker
    // keeps this height. Without a bar the width is 0, so the marker sits at the centre and stays
    // there.
    m_marker.SetCurrent(screen.width / 2 - barWidth / 2, screen.height - 80);
    StageMapData* map = StageMapData::GetInstance();
    // The map is built before any soul is requested, so a stage that fails here costs nothing.
    if (!map->BuildMap())
        return false;
    const StageRecord* record = StageTable::GetInstance()->FindStage(map->GetWorld(), map->GetStage());
    // A free stage may start at once. A missing record also passes here, but BeginStage then fails
    // on it.
    if (!record || record->soulCost == 0)
        m_scene.m_startPermission = SceneGame::kMayStart;
    else
        m_scene.RequestUseSoul();
    return true;
}

bool GameLoading::BeginStage()
{
    StageMapData* map = StageMapData::GetInstance();
    const int world = map->GetWorld();
    const int stage = map->GetStage();
    UserDataManager* user = UserDataManager::GetInstance();
    user->BeginBattle(world, stage);
    // Set before BackgroundSpriteSet is called below, which reads it.
    m_scene.m_infinityMode = world == SceneGame::kInfinityWorld;
    // Only worlds below kInfinityWorld are remembered as last played.
    if (world < SceneGame::kInfinityWorld) {
        user->GetOptions()->lastPlayed[0] = world;
        user->GetOptions()->lastPlayed[1] = stage;
    }
    user->Save();
    const StageRecord* record = StageTable::GetInstance()->FindStage(world, stage);
    if (!record)
        return false;
    m_scene.m_orbMana = record->manaPerOrb;
    m_scene.m_terrain = std::make_unique<Terrain>(&m_scene, m_scene.GetWorld(), map);
    // For these stages the enemy base takes its hit points from the user's attack game record. The
    // terrain must exist first, and it may have no enemy base.
    if (record->flag19) {
        if (UnitBox2dObject* enemyBase = m_scene.m_terrain->GetEnemyBaseUnit()) {
            const AttackGameRecord& defended = user->GetAttackGame();
            enemyBase->SetHp(defended.hpMax, defended.hpIs);
        }
    }
    m_scene.m_backgroundSprite = SpriteDataManagerAtlas::GetInstance()->Get(BackgroundSpriteSet(*record));
    return true;
}

// Picks the sheet number for the background. An ordinary stage gives world + 1, so world 2 uses 3;
// in infinity mode world 100 gives 100 % 100 + 1 = 1.
int GameLoading::BackgroundSpriteSet(const StageRecord& record) const
{
    const int world = StageMapData::GetInstance()->GetWorld();
    if (m_scene.m_infinityMode)
        return world % 100 + 1;
    if (!UserDataManager::GetInstance()->IsDefenceBattle())
        return world + 1;
    // The number after the first 'w' of the map name.
    const char* w = std::strchr(record.mapName.c_str(), 'w');
    // A name such as "map_w3" gives 1 + 3 = 4. Without a 'w', or with no number right after the
    // first one, the result is 1, so no other 'w' may come earlier in a map name.
    return 1 + (w ? std::atoi(w + 1) : 0);
}

void GameLoading::LoadPetSprite()
{
    SpriteDataManagerAtlas* sprites = SpriteDataManagerAtlas::GetInstance();
    if (TutorialManager::GetInstance()->IsTutorialStage()) {
        m_petSprite = sprites->Get(kSheetTutorialPet);
        if (m_petSprite)
            m_petSprite->SetCostume(1, 4);
        return;
    }
    const PetRecord* pet = UserDataManager::GetInstance()->GetSelectedPet();
    // Pet sheets must follow kSheetFirstPet in the order of petType. With no pet selected the
    // first sheet is used.
    m_petSprite = sprites->Get(pet ? kSheetFirstPet + pet->petType : kSheetFirstPet);
    // Levels count from 1 and costumes from 0: level 3 sets costume 2, while level 0 leaves the
    // sprite's costume alone.
    if (pet && pet->petLevel != 0 && m_petSprite)
        m_petSprite->SetCostume(1, pet->petLevel - 1);
}

// Stage numbers count from 0, so world 0 stage 0 gets IngameTutorial_Stage1. Stages 2 and 5 to 19
// of world 0 fall to the default tutorial. Apart from world 1 stage 2, other stages leave
// m_tutorial untouched.
void GameLoading::CreateTutorial()
{
    const StageMapData* map = StageMapData::GetInstance();
    const int world = map->GetWorld();
    const int stage = map->GetStage();
    if (world == 1 && stage == 2) {
        m_scene.m_tutorial = std::make_unique<IngameTutorial_DefenceMode>(&m_scene);
        return;
    }
    if (world != 0 || stage >= 20)
        return;
    switch (stage) {
    case 0:
        m_scene.m_tutorial = std::make_unique<IngameTutorial_Stage1>(&m_scene);
        break;
    case 1:
        m_scene.m_tutorial = std::make_unique<IngameTutorial_Stage2>(&m_scene);
        break;
    case 3:
        m_scene.m_tutorial = std::make_unique<IngameTutorial_Skill>(&m_scene);
        TutorialManager::GetInstance()->SetStepFlag(true);
        break;
    case 4:
        m_scene.m_tutorial = std::make_unique<IngameTutorial_Support>(&m_scene);
        break;
    default:
        m_scene.m_tutorial = std::make_unique<IngameTutorial_Default>(&m_scene);
        break;
    }
}

// Relies on the terrain from step 1 and the hero from step 12.
void GameLoading::StartBattle()
{
    m_scene.m_state = SceneGame::kPlaying;
    m_bar = nullptr;
    StageMapData* map = StageMapData::GetInstance();
    const VtPoint base = m_scene.m_terrain->GetPlayerBaseUnit()->GetPosition();
    GameCamera* camera = GameCamera::GetInstance();
    camera->SetWorld(map->GetMapWidth(), map->GetMapHeight(), static_cast<float>(base.x), static_cast<float>(base.y));
    camera->SetFollow(kFollowOn);
    camera->SetZoom(1.0f);
    camera->SetTarget(m_scene.m_hero->GetBody(), 0.0);
    m_scene.m_fade.Start(2.0f, 1.0f, 0.0f, 1.0f, 1.5f, Tween::kLinear);
    SoundManager* sound = SoundManager::GetInstance();
    // If the chosen music cannot play, the first stage's music replaces it in m_battleMusic too,
    // so the member names the track that was last tried.
    if (!sound->PlaySound(m_scene.m_battleMusic)) {
        m_scene.m_battleMusic = kSoundFirstStageMusic;
        sound->PlaySound(m_scene.m_battleMusic);
    }
    ApplyBattleSpeed();
    // The texts the battle's own strings hold stay: freeing them left those strings pointing
    // at freed renderings.
    VtSystemFont::GetInstance()->ReleaseDrawnTexts();
    // m_step stays past the end, so a permission left at kMayStart would let another Update start
    // the battle again.
    m_scene.m_startPermission = SceneGame::kNoPermission;
    if (!m_scene.m_infinityMode)
        OnedayMissionProcess::GetInstance()->AddProgress(kBattleStartMission, m_scene.m_battleMode, 1);
}

// The option's time scale by the stage: 1.0 for stages 0-19, 1.25 for 20-59, kept from 60 on.
void GameLoading::ApplyBattleSpeed()
{
    UserDataManager* user = UserDataManager::GetInstance();
    // A reference, so the scale chosen here is written back into the user's options.
    float& scale = user->GetOptions()->optionValue;
    const bool byStage = m_scene.m_battleMode == 0 || user->IsDefenceStage();
    if (byStage) {
        // Stage 25 gives 25 / 20 = 1 and so 1.25; with a game speed of 2 the battle runs at 2.5.
        // Stage 60 gives 3, which matches neither branch and keeps the stored value.
        const int group = StageMapData::GetInstance()->GetStage() / 20;
        if (group == 0)
            scale = kSlowStages;
        else if (group == 1 || group == 2)
            scale = kFastStages;
    } else {
        // Battles that do not go by stage use the fast scale whatever the stage number.
        scale = kFastStages;
    }
    const float speed = scale * user->GetGameSpeed();
    TimeManager::GetInstance()->StartTimeScale(speed, speed, 0.0, 0);
}

// A handle of -1 means that no box is open. After a server error, OK repeats the soul request
// while the finished steps stay done, and cancel leaves for the lobby.
void GameLoading::PollPopups()
{
    PopupManager* popups = PopupManager::GetInstance();
    if (m_serverError != -1) {
        if (popups->IsButtonClicked(m_serverError, kOkButton)) {
            popups->ClosePopup(m_serverError);
            m_serverError = -1;
            m_scene.RequestUseSoul();
        } else if (popups->IsButtonClicked(m_serverError, kCancelButton)) {
            popups->ClosePopup(m_serverError);
            m_serverError = -1;
            ReturnToLobby();
        }
    }
    // The loop goes over pointers so that setting -1 reaches the members themselves. These two
    // boxes have only an OK button, and it leads back to the lobby.
    for (int* handle : {&m_useSoulError, &m_mapError}) {
        if (*handle != -1 && popups->IsButtonClicked(*handle, kOkButton)) {
            popups->ClosePopup(*handle);
            *handle = -1;
            ReturnToLobby();
        }
    }
}

void GameLoading::ReturnToLobby()
{
    StageMapData::GetInstance()->Clear();
    m_scene.ChangeScene(SceneGame::kLobbyScene);
    ActivityIndicator::GetInstance()->Show();
}

void GameLoading::ShowServerError()
{
    PopupManager* popups = PopupManager::GetInstance();
    // Closing the previous handle first keeps a repeated error from stacking boxes.
    popups->ClosePopup(m_serverError);
    m_serverError = popups->OpenPopup(kPopupMessageBox, SceneGame::kPopupFrame,
                                      TextScript::GetInstance()->GetText("server_conn_err_sceneresult"));
    popups->AddButton(m_serverError, kOkButton);
    popups->AddButton(m_serverError, kCancelButton);
}

void GameLoading::ShowUseSoulError()
{
    PopupManager* popups = PopupManager::GetInstance();
    popups->ClosePopup(m_useSoulError);
    m_useSoulError = popups->OpenPopup(kPopupMessageBox, SceneGame::kPopupFrame,
                                       TextScript::GetInstance()->GetText("use_soul_error"));
    popups->AddButton(m_useSoulError, kOkButton);
}

// A stage that cannot be built: its record, its map or its player base is missing.
void GameLoading::ShowMapDataError()
{
    // m_step advances only on success, so it still holds the number of the step that failed.
    VtDebug_Log("SceneGame : stage %d-%d cannot be loaded (loading step %d)", StageMapData::GetInstance()->GetWorld(),
                StageMapData::GetInstance()->GetStage(), m_step);
    PopupManager* popups = PopupManager::GetInstance();
    popups->ClosePopup(m_mapError);
    m_mapError = popups->OpenPopup(kPopupMessageBox, SceneGame::kPopupFrame, "Map Data Error!");
    popups->AddButton(m_mapError, kOkButton);
}
