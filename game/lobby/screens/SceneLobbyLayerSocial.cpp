/*
 * Shows a PopupSocial as a lobby layer of its own, passing Draw, Update and Touch on to it. This
 * layer owns the popup from Init to Release and creates it directly, without PopupManager. Leaving
 * takes a separate ButtonActions call, which turns the popup's close request into a change to the
 * home layer.
 */
#include "game/lobby/screens/SceneLobbyLayerSocial.h"

#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/lobby/SceneLobby.h"
#include "game/social/hub/PopupSocial.h"

namespace {

constexpr int kFriendsTab = 2;
constexpr int kPostsTab = 3;
constexpr int kRequestClose = 1;

} // namespace

SceneLobbyLayerSocial::SceneLobbyLayerSocial(int layerId, ChangeSceneCallback callback) : SceneLayer(layerId, callback)
{
}

SceneLobbyLayerSocial::~SceneLobbyLayerSocial()
{
    Release();
}

bool SceneLobbyLayerSocial::Init()
{
    m_popup = std::make_unique<PopupSocial>();
    m_popup->Create(kPopupSocial, PopupManager::kTextSize, "");
    m_popup->AddTab(kFriendsTab);
    m_popup->AddTab(kPostsTab);
    return true;
}

void SceneLobbyLayerSocial::Draw()
{
    if (m_popup)
        m_popup->Draw();
}

void SceneLobbyLayerSocial::Update()
{
    if (m_popup)
        m_popup->Update();
}

void SceneLobbyLayerSocial::Touch()
{
    if (m_popup)
        m_popup->Touch();
}

void SceneLobbyLayerSocial::Release()
{
    // The destructor calls this too, so a second run must find nothing to close.
    if (!m_popup)
        return;
    m_popup->Close();
    m_popup.reset();
}

void SceneLobbyLayerSocial::ButtonActions()
{
    if (m_popup && m_popup->TakeRequest() == kRequestClose)
        SetNextLayer(SceneLobby::kHomeLayer);
}
