/*
 * Hosts one lobby screen at a time and drives it from Update, Draw and Touch. Each update lets the
 * screen act, reads the layer id it asks for and advances the fades, which call ChangeLayer once
 * the picture is black. The two tweens and the pending flag together hold the state of a switch,
 * and no new one starts while a tween exists. The invitation lives beside the screen: it is
 * updated last, drawn on top and gets touches ahead of the screen.
 */
#include "game/lobby/SceneLobby.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/ScreenShade.h"
#include "game/foundation/ui/Tween.h"
#include "game/items/SceneLobbyEquipment.h"
#include "game/lobby/SceneLobbyLayerInfiniteMode.h"
#include "game/lobby/SceneLobbyLayerShop.h"
#include "game/lobby/pets/SceneLobbyLayerPetCollection.h"
#include "game/lobby/screens/SceneLobbyLayerAchievement.h"
#include "game/lobby/screens/SceneLobbyLayerCinema.h"
#include "game/lobby/screens/SceneLobbyLayerCredit.h"
#include "game/lobby/screens/SceneLobbyLayerMain.h"
#include "game/lobby/screens/SceneLobbyLayerManagement.h"
#include "game/lobby/screens/SceneLobbyLayerOption.h"
#include "game/lobby/screens/SceneLobbyLayerSocial.h"
#include "game/popups/events/Event_LeadSecondWorld.h"

namespace {

constexpr float kFadeSeconds = 0.12f;
constexpr double kBackdropAlpha = 0.7;
constexpr int kStageSelectScene = 5;
constexpr int kAllCounters = 15;

} // namespace

SceneLobby::SceneLobby(int layerCount, ChangeSceneCallback callback, int startLayer) : Scene(layerCount)
{
    // This must come before ChangeLayer, because BuildLayer reads the callback back and hands it
    // to the new screen.
    SetChangeSceneCallback(callback);
    m_currencySheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetBlueLeaf);
    CreateWorld(0.0f, 0.0f, VtDevice_GetScreenRect());
    ChangeLayer(startLayer);
    // The first Update turns this into a fade-in, so the first screen also appears out of black.
    m_fadeInPending = true;
    if (Event_LeadSecondWorld::IsLobbyPopupEnabled())
        m_invitation = new Event_LeadSecondWorld();
    TutorialManager::GetInstance()->Initialize();
    MoneyManager::GetInstance()->SetDisplayMask(kAllCounters);
}

SceneLobby::~SceneLobby()
{
    if (m_layer) {
        m_layer->Close();
        delete m_layer;
    }
    delete m_fadeOut;
    delete m_fadeIn;
    delete m_invitation;
}

// The caller owns the returned screen, which is built but not yet opened.
SceneLayer* SceneLobby::BuildLayer(int layerId) const
{
    const ChangeSceneCallback callback = GetChangeSceneCallback();
    switch (layerId) {
    case 2:
        return new SceneLobbyLayerMain(2, callback);
    case 3:
        return new SceneLobbyEquipment(3, callback);
    case 8:
        return new SceneLobbyLayerOption(8, callback);
    case 9:
        return new SceneLobbyLayerSocial(9, callback);
    case 10:
        return new SceneLobbyLayerCredit(10, callback);
    case 11:
        return new SceneLobbyLayerCinema(11, callback);
    case 12:
        return new SceneLobbyLayerAchievement(12, callback);
    case 19:
        return new SceneLobbyLayerInfiniteMode(19, callback);
    case 21:
        return new SceneLobbyLayerManagement(21, callback);
    case 22:
        // The only screen that is not given its own layer id: it is built with 0.
        return new SceneLobbyLayerShop(0, callback);
    case 23:
        return new SceneLobbyLayerPetCollection(23, callback);
    default:
        return nullptr;
    }
}

// The new screen is built before the old one is closed, so an unknown id leaves the old one
// untouched. Open waits until the old screen is deleted, so whatever that destructor resets (the
// home screen's sets the tutorial category to -1) cannot undo what the new screen sets up in Open.
void SceneLobby::ChangeLayer(int layerId)
{
    SceneLayer* next = BuildLayer(layerId);
    if (!next) {
        // Keeping the screen with its request cleared stops the lobby from fading forever.
        VtDebug_Log("SceneLobby : unknown layer %d", layerId);
        if (m_layer)
            m_layer->SetNextLayer(0);
        return;
    }
    if (m_layer) {
        m_layer->Close();
        delete m_layer;
    }
    m_layer = next;
    m_mainLayerShown = layerId == kMainLayer;
    m_layer->Open();
}

bool SceneLobby::Enter()
{
    return m_layer && m_layer->HasPendingNotice();
}

// Update calls this every time with the screen's current request. A request refused during a fade
// is therefore not lost: it is read again once the tweens are gone.
void SceneLobby::StartFadeOut(int layerId)
{
    if (layerId == 0 || m_fadeOut || m_fadeIn)
        return;
    m_fadeOut = new Tween();
    m_fadeOut->Start(0.0f, 0.0f, 1.0f, 0.0f, kFadeSeconds, Tween::kLinear);
}

float SceneLobby::GetFadeAmount() const
{
    if (m_fadeOut)
        return m_fadeOut->GetX();
    if (m_fadeIn)
        return m_fadeIn->GetX();
    return 0.0f;
}

void SceneLobby::Update()
{
    if (m_layer) {
        m_layer->ButtonActions();
        // An open shop pauses the screen's own update, but not its button actions, the fades or
        // the invitation.
        if (!MoneyManager::GetInstance()->IsShopOpen())
            m_layer->UpdateLayer();
        StartFadeOut(m_layer->GetNextLayer());
    }
    UpdateFades();
    UpdateInvitation();
}

void SceneLobby::UpdateFades()
{
    // The swap happened in the previous update, so the black fade-out tween can go now. The new
    // fade-in already takes its first step below.
    if (m_fadeInPending) {
        delete m_fadeOut;
        m_fadeOut = nullptr;
        delete m_fadeIn;
        m_fadeIn = new Tween();
        m_fadeIn->Start(1.0f, 0.0f, 0.0f, 0.0f, kFadeSeconds, Tween::kLinear);
        m_fadeInPending = false;
    }
    if (m_fadeOut) {
        m_fadeOut->Update();
        // The finished fade-out stays until the next update, so that frame is drawn black.
        if (!m_fadeOut->IsActive()) {
            // The id is read again rather than kept from StartFadeOut, so the request that stands
            // when the picture is black decides. Without a screen, 0 takes ChangeLayer's path for
            // unknown ids.
            ChangeLayer(m_layer ? m_layer->GetNextLayer() : 0);
            m_fadeInPending = true;
        }
    }
    if (m_fadeIn) {
        m_fadeIn->Update();
        if (!m_fadeIn->IsActive()) {
            delete m_fadeIn;
            m_fadeIn = nullptr;
        }
    }
}

void SceneLobby::UpdateInvitation()
{
    if (!m_invitation)
        return;
    m_invitation->Update();
    if (m_invitation->WasAccepted()) {
        delete m_invitation;
        m_invitation = nullptr;
        // The home screen has its own way out, which also marks it as leaving. For another screen,
        // or none, the cast gives null and the lobby calls the scene callback itself.
        if (auto* home = dynamic_cast<SceneLobbyLayerInfiniteMode*>(m_layer))
            home->GoToStageSelect();
        else
            GoToStageSelect();
    } else if (m_invitation->WasClosed()) {
        delete m_invitation;
        m_invitation = nullptr;
    }
}

void SceneLobby::GoToStageSelect()
{
    SceneLobbyLayerInfiniteMode::FillEmptyDeckSlots();
    if (ChangeSceneCallback callback = GetChangeSceneCallback())
        callback(kStageSelectScene, this);
}

void SceneLobby::Draw(int /*flag*/)
{
    ScreenShade::Fill(kBackdropAlpha);
    if (m_layer)
        m_layer->DrawLayer();
    // The black lies over the screen but under the invitation, which stays visible through a fade.
    if (m_fadeOut || m_fadeIn)
        ScreenShade::Fill(m_fadeIn ? m_fadeIn->GetX() : m_fadeOut->GetX());
    if (m_invitation)
        m_invitation->Draw();
}

void SceneLobby::Touch(int /*flag*/)
{
    if (Event_LeadSecondWorld::IsLobbyPopupEnabled() && m_invitation) {
        m_invitation->Touch();
        return;
    }
    if (!m_fadeOut && !m_fadeIn && m_layer)
        m_layer->TouchLayer();
}
