/*
 * Runs the deck panel for the stored defence stage and, over it, at most one embedded screen, the
 * equipment or the shop. Update first moves the fade on and then feeds either the embedded screen
 * or the deck, so the deck stands still while it is covered. A fade-in starts as the embedded
 * screen is made; a back click there starts the fade-out, and the screen is destroyed once that
 * fade ends. Init must run before Update, Draw or Touch, which use the deck panel and the back
 * button without a null check.
 */
#include "game/lobby/screens/SceneLobbyLayerManagement.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/ScreenShade.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/items/SceneLobbyEquipment.h"
#include "game/lobby/SceneLobby.h"
#include "game/lobby/SceneLobbyLayerShop.h"
#include "game/lobby/menu/MainMenu.h"
#include "game/popups/PopupAutoText.h"
#include "game/stageselect/DeckPanel.h"

namespace {

constexpr int kBannerParam = 24;
constexpr double kDeckShade = 0.5;
constexpr double kEmbeddedShade = 0.85;

} // namespace

SceneLobbyLayerManagement::SceneLobbyLayerManagement(int layerId, ChangeSceneCallback callback)
    : SceneLayer(layerId, callback)
{
}

SceneLobbyLayerManagement::~SceneLobbyLayerManagement()
{
    // During destruction this virtual call runs this class's own Release. The pointers are reset
    // there, so after an earlier Release nothing is closed twice.
    Release();
}

bool SceneLobbyLayerManagement::Init()
{
    m_deckPanel = std::make_unique<DeckPanel>();
    m_deckPanel->Init(false);
    m_leaveAtOnce = true;
    const DefenceModeState* record = UserDataManager::GetInstance()->GetDefenceModeState();
    m_deckPanel->SetStage(record->world, record->stage, record->soulCost);
    m_back = std::make_unique<ButtonObject>();
    m_back->Create(0.0, 0.0, kBackButtonSize, kBackButtonSize, true);
    m_header = std::make_unique<Tween>();
    // The header slides in from the left.
    m_header->Start(0.0f, 0.0f, 1.0f, 0.0f, static_cast<float>(kFadeSeconds), 0);
    // Leaving is the default set above; a world from kFirstValidWorld up keeps the screen open.
    if (record->world >= DefenceModeState::kFirstValidWorld)
        m_leaveAtOnce = false;
    return true;
}

void SceneLobbyLayerManagement::Release()
{
    m_deckPanel.reset();
    m_back.reset();
    m_header.reset();
    CloseEmbedded();
    m_transition.reset();
}

void SceneLobbyLayerManagement::Update()
{
    // The fade goes first: when a fade-out ends here, the embedded screen is gone before the test
    // below, and the deck is updated in the same frame.
    UpdateTransition();
    if (m_shop || m_equipment)
        UpdateEmbedded();
    else
        UpdateDeck();
}

void SceneLobbyLayerManagement::UpdateTransition()
{
    if (!m_transition)
        return;
    m_transition->Update();
    if (m_transition->IsActive())
        return;
    m_transition.reset();
    m_transitioning = false;
    // A finished fade-in stops here and leaves the embedded screen open; with the tween gone, Draw
    // no longer sets an alpha for it.
    if (!m_closing)
        return;
    CloseEmbedded();
    m_closing = false;
    m_deckPanel->RebuildPetPage();
}

void SceneLobbyLayerManagement::UpdateEmbedded()
{
    bool back = false;
    if (m_shop) {
        m_shop->Update();
        // Both are asked, so neither keeps a stale click.
        const bool header = m_shop->IsBackButtonClicked();
        const bool panel = m_shop->IsPanelBackClicked();
        back = header || panel;
    } else if (m_equipment) {
        m_equipment->Update();
        back = m_equipment->IsBackButtonClicked();
    }
    // A back click during the fade-out is read but ignored, otherwise the fade would start again
    // from full alpha.
    if (!back || m_closing)
        return;
    StartFade(1.0f, 0.0f);
    m_closing = true;
}

void SceneLobbyLayerManagement::UpdateDeck()
{
    m_deckPanel->Update();
    const bool equipment = m_deckPanel->IsMenuButtonClicked(MainMenu::kEquipmentButton);
    const bool shop = m_deckPanel->IsMenuButtonClicked(MainMenu::kShopButton);
    // The deck does not update under an embedded screen, so a warning its start test opened now
    // could never be closed: a start clicked in the frame one opens is dropped.
    if (!equipment && !shop && m_deckPanel->TryStart())
        StartBattle();
    if (equipment)
        OpenEmbedded(MainMenu::kEquipmentButton);
    if (shop)
        OpenEmbedded(MainMenu::kShopButton);
    // Read only to drop a start click that was not taken above, so it cannot start a battle on a
    // later frame.
    m_deckPanel->IsMenuButtonClicked(MainMenu::kStartButton);
    if (m_back->IsClicked())
        SetNextLayer(SceneLobby::kHomeLayer);
    m_header->Update();
    // The back button was already read in this frame, so the click forced here is answered by the
    // next Update.
    if (m_leaveAtOnce)
        LeaveWithBanner();
}

void SceneLobbyLayerManagement::StartBattle()
{
    m_deckPanel->PlayStartEffects();
    const DefenceModeState* record = UserDataManager::GetInstance()->GetDefenceModeState();
    // The map loads before the mode flags are set, so a failed load keeps the player on this
    // screen with the flags unchanged.
    if (!StageMapData::GetInstance()->LoadMap(record->world, record->stage)) {
        VtDebug_Log("SceneStageSelect::ReadMapData failed");
        PopupManager::GetInstance()->OpenPopup(kPopupAutoText, kBannerParam,
                                               TextScript::GetInstance()->GetText("data_load_fail"));
        return;
    }
    UserDataManager::GetInstance()->SetDefenceMode(true);
    UserDataManager::GetInstance()->SetDefenceStage(false);
    ChangeScene(kBattleScene);
}

void SceneLobbyLayerManagement::OpenEmbedded(int menuButton)
{
    // Keeps the two screens exclusive: if both menu buttons were clicked in one frame, the
    // equipment opened first is closed again and the shop stays.
    CloseEmbedded();
    if (menuButton == MainMenu::kEquipmentButton) {
        m_equipment = std::make_unique<SceneLobbyEquipment>();
        m_equipment->Open();
    } else {
        m_shop = std::make_unique<SceneLobbyLayerShop>();
        m_shop->Open();
    }
    StartFade(0.0f, 1.0f);
}

void SceneLobbyLayerManagement::StartFade(float from, float to)
{
    m_transition = std::make_unique<Tween>();
    m_transition->Start(from, from, to, to, static_cast<float>(kFadeSeconds), 0);
    m_transitioning = true;
}

void SceneLobbyLayerManagement::CloseEmbedded()
{
    if (m_equipment) {
        m_equipment->Close();
        m_equipment.reset();
    }
    if (m_shop) {
        m_shop->Close();
        m_shop.reset();
    }
}

void SceneLobbyLayerManagement::LeaveWithBanner()
{
    m_back->ForceClick();
    m_leaveAtOnce = false;
    DefenceModeState* record = UserDataManager::GetInstance()->GetDefenceModeState();
    PopupManager* popups = PopupManager::GetInstance();
    // The handle is kept in the player's record and not in this layer, so a banner from an earlier
    // visit is closed before the new one opens.
    popups->ClosePopup(record->bannerHandle);
    record->bannerHandle =
        popups->OpenPopup(kPopupAutoText, kBannerParam, TextScript::GetInstance()->GetText("serv_msg_000"));
    if (auto* banner = popups->FindPopupAs<PopupAutoText>(record->bannerHandle, kPopupAutoText))
        banner->SetScale(1.0, 2.0);
    SocialManager::GetInstance()->ClearRecords();
}

void SceneLobbyLayerManagement::Draw()
{
    ScreenShade::Fill(kDeckShade);
    m_deckPanel->Draw();
    DrawHeader();
    // This push and the pop at the end test the same pointer, which nothing between them changes,
    // so the state stack stays balanced.
    if (m_transition) {
        Vtgraphic_State_Push();
        Vtgraphic_Alpha_Set(m_transition->GetX());
    }
    if (m_shop || m_equipment) {
        ScreenShade::Fill(kEmbeddedShade);
        if (m_shop)
            m_shop->Draw();
        else
            m_equipment->Draw();
    }
    if (m_transition)
        Vtgraphic_State_Pop();
}

void SceneLobbyLayerManagement::DrawHeader()
{
    SpriteDataManager* sheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetUi1);
    if (sheet) {
        const VtRect frame = sheet->GetAnimationFrameRect(kScreenHeaderAnimation, 0, 0);
        // x runs from 0 to 1, so the header starts one full width to the left: at width 400 and x
        // 0.25 it is drawn at -300, and at x 1 it rests at 0.
        sheet->DrawAnimation(kScreenHeaderAnimation, TimeManager::GetInstance()->GetTotalTime(), 0.0,
                             -frame.width * (1.0 - m_header->GetX()), 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0);
    }
    m_back->Draw();
}

void SceneLobbyLayerManagement::Touch()
{
    if (m_shop) {
        m_shop->Touch();
        return;
    }
    if (m_equipment) {
        m_equipment->Touch();
        return;
    }
    if (!m_back->Touch())
        m_deckPanel->Touch();
}
