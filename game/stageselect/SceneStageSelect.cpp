/*
 * Leads the player from the world map through the stage information to the deck and on to the
 * battle, with the co-op panel in between for co-op stages. Update runs only the handler of the
 * current mode, and SwitchMode changes modes by way of Transition, during which no panel handler
 * runs. The equipment and shop layers open over the information and deck screens and halt the rest
 * of the scene until their closing fade ends. m_world and m_stage are rewritten along the way, so
 * each step must set them before asking IsCoopStage. A chosen co-op game is kept until the deck
 * needs its soul cost.
 */
#include "game/stageselect/SceneStageSelect.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtRandom.h"
#include "game/coop/SNGMainPanel.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/items/SceneLobbyEquipment.h"
#include "game/lobby/SceneLobbyLayerShop.h"
#include "game/lobby/menu/MainMenu.h"
#include "game/stageselect/DeckPanel.h"
#include "game/stageselect/StageInformation.h"
#include "game/stageselect/StageMapPanel.h"

SceneStageSelect::SceneStageSelect(int layerCount, ChangeSceneCallback callback, int world)
    : Scene(layerCount), m_world(static_cast<int16_t>(world))
{
    SetChangeSceneCallback(callback);
    VtRandom::SeedWithTime();
    if (!m_initialised)
        Init();
    TutorialManager::GetInstance()->SyncAllWithProgress();
    PopupManager* popups = PopupManager::GetInstance();
    // An error left pending is reported once: the flag is cleared as soon as the box is open, and
    // PollPopups closes the box on its OK button.
    if (popups->IsServerErrorPending()) {
        m_serverErrorPopup =
            popups->OpenPopup(kPopupMessageBox, kMessageParam, TextScript::GetInstance()->GetText("serv_msg_101"));
        popups->AddButton(m_serverErrorPopup, kOkButton);
        popups->SetServerErrorPending(false);
    }
}

// Each panel's release call must come before its object is destroyed. The null tests cover a scene
// that is left before the deck or co-op panel was ever opened.
SceneStageSelect::~SceneStageSelect()
{
    if (m_stageMapPanel)
        m_stageMapPanel->Release();
    m_stageMapPanel.reset();
    if (m_deckPanel)
        m_deckPanel->Release();
    m_deckPanel.reset();
    m_stageInformation.reset();
    m_transitionTween.reset();
    if (m_coopPanel)
        m_coopPanel->ReleasePanels();
    m_coopPanel.reset();
}

int SceneStageSelect::Init()
{
    m_initialised = true;
    SpriteDataManagerAtlas::GetInstance()->Get(kSheetStageSelect);
    CreateWorld(0.0f, 0.0f, VtDevice_GetScreenRect());
    m_stageMapPanel = std::make_unique<StageMapPanel>();
    // The map opens on the world last played, taken from the player's options, and not on the
    // world given to the constructor.
    const int mapWorld = static_cast<int16_t>(UserDataManager::GetInstance()->GetOptions()->lastPlayed[0]);
    m_stageMapPanel->Init(this, mapWorld, true);
    ChooseTutorialCategory();
    return 0;
}

void SceneStageSelect::Enter()
{
    m_stageMapPanel->PlayShowIntro();
}

bool SceneStageSelect::ReadMapData(int world, int stage)
{
    if (StageMapData::GetInstance()->LoadMap(world, stage))
        return true;
    VtDebug_Log("SceneStageSelect::ReadMapData failed");
    return false;
}

// A value of -1 takes the map panel's current choice, separately for world and stage. The members
// are changed even if the map then fails to load, so a caller must heed the false result.
bool SceneStageSelect::SelectStage(int world, int stage)
{
    m_world = static_cast<int16_t>(world == -1 ? m_stageMapPanel->GetWorld() : world);
    m_stage = static_cast<int16_t>(stage == -1 ? m_stageMapPanel->GetSelectedStage() : stage);
    return ReadMapData(m_world, m_stage);
}

// The tween carries the modes in its y values: it starts at the current mode and ends at the
// target, which UpdateTransition reads back. It must therefore be started before m_mode is
// overwritten. A second call in the same frame replaces the tween, so the last target wins.
void SceneStageSelect::SwitchMode(int target)
{
    m_transitionTween = std::make_unique<Tween>();
    m_transitionTween->Start(0.0f, static_cast<float>(m_mode), 1.0f, static_cast<float>(target), kTransitionSeconds, 0);
    m_mode = Transition;
}

// The fade comes first because its end can remove the layer, which lets the screen below resume in
// the same frame. While a layer is open, join replies and this scene's popups wait too.
void SceneStageSelect::Update()
{
    UpdateLayerFade();
    if (UpdateOpenLayer())
        return;
    PollJoinReply();
    UpdateMode();
    PollPopups();
}

// Serves the opening and the closing fade alike, and m_layerClosing tells them apart when the
// tween ends. An opening fade just stops, while a closing one removes the layers, which have to
// live until then.
void SceneStageSelect::UpdateLayerFade()
{
    if (!m_layerFadeTween)
        return;
    m_layerFadeTween->Update();
    if (m_layerFadeTween->IsActive())
        return;
    m_layerFadeTween.reset();
    m_layerFading = false;
    if (!m_layerClosing)
        return;
    if (m_equipmentLayer)
        m_equipmentLayer->Close();
    m_equipmentLayer.reset();
    if (m_shopLayer)
        m_shopLayer->Close();
    m_shopLayer.reset();
    m_layerClosing = false;
    if (m_mode == Deck && m_deckPanel)
        m_deckPanel->RebuildPetPage();
}

// True while a lobby layer is open: its update runs and nothing else does.
bool SceneStageSelect::UpdateOpenLayer()
{
    // Should both layers be open, only the equipment layer is updated, and its back button leads
    // to both being closed at the end of the fade.
    if (m_equipmentLayer) {
        m_equipmentLayer->Update();
        if (m_equipmentLayer->IsBackButtonClicked())
            StartLayerFadeOut();
        return true;
    }
    if (m_shopLayer) {
        m_shopLayer->Update();
        // Both are asked, so neither keeps a stale click.
        const bool header = m_shopLayer->IsBackButtonClicked();
        const bool panel = m_shopLayer->IsPanelBackClicked();
        if (header || panel)
            StartLayerFadeOut();
        return true;
    }
    return false;
}

// Only starts the fade from 1 to 0. The layer stays open and keeps updating until UpdateLayerFade
// closes it.
void SceneStageSelect::StartLayerFadeOut()
{
    m_layerFadeTween = std::make_unique<Tween>();
    m_layerFadeTween->Start(1.0f, 1.0f, 0.0f, 0.0f, kLayerFadeSeconds, 0);
    m_layerClosing = true;
    m_layerFading = true;
}

// Any button other than the equipment one opens the shop. A layer of the same kind that is still
// there is closed before it is replaced.
void SceneStageSelect::OpenLayer(int menuButton)
{
    if (menuButton == MainMenu::kEquipmentButton) {
        if (m_equipmentLayer)
            m_equipmentLayer->Close();
        m_equipmentLayer = std::make_unique<SceneLobbyEquipment>();
        m_equipmentLayer->Open();
    } else {
        if (m_shopLayer)
            m_shopLayer->Close();
        m_shopLayer = std::make_unique<SceneLobbyLayerShop>();
        m_shopLayer->Open();
    }
    m_layerFadeTween = std::make_unique<Tween>();
    m_layerFadeTween->Start(0.0f, 0.0f, 1.0f, 1.0f, kLayerFadeSeconds, 0);
    m_layerFading = true;
}

void SceneStageSelect::UpdateTransition()
{
    m_transitionTween->Update();
    if (m_transitionTween->IsActive())
        return;
    // The target has to be read before the tween is reset. Mode numbers are small integers, so
    // they survive the trip through float exactly.
    m_mode = static_cast<int>(m_transitionTween->GetEnd().y);
    m_transitionTween.reset();
    m_stageMapPanel->SetLeaving(m_mode != WorldMap);
}

void SceneStageSelect::UpdateMode()
{
    switch (m_mode) {
    case WorldMap:
        UpdateWorldMap();
        break;
    case StageInfo:
        UpdateStageInfo();
        break;
    case CoopPanel:
        UpdateCoopPanel();
        break;
    case Deck:
        UpdateDeck();
        break;
    case Transition:
        UpdateTransition();
        break;
    default:
        break;
    }
}

const StageRecord* SceneStageSelect::FindStage(int world, int stage)
{
    return StageTable::GetInstance()->FindStage(world, stage);
}

// Answers for the current m_world and m_stage, and a stage missing from the table counts as an
// ordinary one.
bool SceneStageSelect::IsCoopStage() const
{
    const StageRecord* record = FindStage(m_world, m_stage);
    return record && record->flag19;
}

void SceneStageSelect::UpdateWorldMap()
{
    m_stageMapPanel->Update();
    if (!m_stageMapPanel->TakeStageChosen())
        return;
    // Both members are set before IsCoopStage is asked, since it decides between the two paths
    // from them.
    m_stage = static_cast<int16_t>(m_stageMapPanel->GetSelectedStage());
    m_world = static_cast<int16_t>(m_stageMapPanel->GetWorld());
    if (!IsCoopStage()) {
        // An ordinary stage drops any co-op game chosen earlier, so that its soul cost cannot be
        // carried along.
        m_chosenCoopGame.reset();
        OpenStageInformation(m_world, m_stage);
        SwitchMode(StageInfo);
        CompleteChosenStageStep(false);
        return;
    }
    SwitchMode(CoopPanel);
    OpenCoopPanel(m_world, m_stage);
    CompleteChosenStageStep(true);
}

void SceneStageSelect::OpenStageInformation(int world, int stage)
{
    int rankScore = 0;
    SocialUser* rankUser = m_stageMapPanel->FindStageRank(stage, &rankScore);
    // Without a ranked user the score is forced to 0, whatever the search left in it.
    if (!rankUser)
        rankScore = 0;
    m_stageInformation = std::make_unique<StageInformation>();
    m_stageInformation->Open(world, stage, rankUser, rankScore);
}

void SceneStageSelect::OpenCoopPanel(int world, int stage)
{
    if (m_coopPanel)
        m_coopPanel->ReleasePanels();
    m_coopPanel = std::make_unique<SNGMainPanel>();
    m_coopPanel->Init(world, stage);
}

// The information panel is kept when the deck opens, because closing the deck returns to it
// without building it again.
void SceneStageSelect::UpdateStageInfo()
{
    if (!m_stageInformation)
        return;
    m_stageInformation->Update();
    if (m_stageInformation->IsMenuButtonClicked(MainMenu::kEquipmentButton))
        OpenLayer(MainMenu::kEquipmentButton);
    if (m_stageInformation->IsMenuButtonClicked(MainMenu::kShopButton))
        OpenLayer(MainMenu::kShopButton);
    if (m_stageInformation->IsBackClicked()) {
        // Back leads to where the player came from: the co-op panel for a co-op stage, otherwise
        // the map.
        if (IsCoopStage() && m_coopPanel) {
            m_coopPanel->OnReturn();
            SwitchMode(CoopPanel);
        } else {
            SwitchMode(WorldMap);
        }
    }
    if (m_stageInformation->IsConfirmClicked())
        OpenDeck();
}

void SceneStageSelect::OpenDeck()
{
    // The stage is taken from the information panel before the cost is worked out, because
    // IsCoopStage below depends on it.
    m_world = static_cast<int16_t>(m_stageInformation->GetWorld());
    m_stage = static_cast<int16_t>(m_stageInformation->GetStage());
    if (m_deckPanel)
        m_deckPanel->Release();
    m_deckPanel = std::make_unique<DeckPanel>();
    m_deckPanel->Init(true);
    // The chosen game sets the cost only for a co-op stage. In other cases -1 makes the deck use
    // the stage record's own soul cost.
    const int cost = IsCoopStage() && m_chosenCoopGame ? m_chosenCoopGame->needSoul : -1;
    m_deckPanel->SetStage(m_world, m_stage, cost);
    // Init has to come first, since it builds the pages whose first owned cards are selected here.
    m_deckPanel->ResetSelection();
    SwitchMode(Deck);
}

void SceneStageSelect::UpdateCoopPanel()
{
    if (!m_coopPanel)
        return;
    m_coopPanel->Update();
    const SNGAttackData* game = m_coopPanel->TakeSelectedAttack();
    // The close button is only asked about when no game was chosen, so a choice wins over a close
    // in the same frame.
    if (!game) {
        if (m_coopPanel->IsCloseClicked()) {
            SwitchMode(WorldMap);
            m_stageMapPanel->Reveal();
        }
        return;
    }
    // The game is copied, so OpenDeck can read its soul cost later without depending on the
    // panel's pointer.
    m_chosenCoopGame = *game;
    m_world = static_cast<int16_t>(game->world);
    m_stage = static_cast<int16_t>(game->stage);
    OpenStageInformation(m_world, m_stage);
    SwitchMode(StageInfo);
}

void SceneStageSelect::UpdateDeck()
{
    if (!m_deckPanel)
        return;
    m_deckPanel->Update();
    // Both menu clicks are fetched before anything returns, as each query consumes its click and
    // neither should linger until a later frame.
    const bool equipment = m_deckPanel->IsMenuButtonClicked(MainMenu::kEquipmentButton);
    if (equipment)
        OpenLayer(MainMenu::kEquipmentButton);
    const bool shop = m_deckPanel->IsMenuButtonClicked(MainMenu::kShopButton);
    if (shop)
        OpenLayer(MainMenu::kShopButton);
    if (equipment || shop) {
        // The deck does not update under a layer, so a warning its start test opened now could
        // never be closed: a start clicked in the same frame is dropped.
        m_deckPanel->IsMenuButtonClicked(MainMenu::kStartButton);
        return;
    }
    // Close is tested before start, so if both were clicked the deck closes and no start test
    // runs.
    if (m_deckPanel->IsCloseClicked()) {
        m_stage = static_cast<int16_t>(m_stageMapPanel->GetSelectedStage());
        m_world = static_cast<int16_t>(m_stageMapPanel->GetWorld());
        SwitchMode(StageInfo);
        m_stageMapPanel->Show(true);
        return;
    }
    // A refused start leaves the mode unchanged, so the deck goes on updating and can handle the
    // message box that the test opened.
    if (m_deckPanel->TryStart()) {
        m_stage = static_cast<int16_t>(m_stageMapPanel->GetSelectedStage());
        m_world = static_cast<int16_t>(m_stageMapPanel->GetWorld());
        StartBattle();
    }
}

void SceneStageSelect::PollPopups()
{
    PopupManager* popups = PopupManager::GetInstance();
    // The loop goes over the addresses of the handles so that a closed one can be set back to -1,
    // which marks it as not open and keeps it from being polled again.
    for (PopupHandle* handle : {&m_joinFailurePopup, &m_serverErrorPopup}) {
        if (*handle != -1 && popups->IsButtonClicked(*handle, kOkButton)) {
            popups->ClosePopup(*handle);
            *handle = -1;
        }
    }
}
