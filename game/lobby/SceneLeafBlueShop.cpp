/*
 * Hosts the currency shop as a scene of its own and leaves once the shop reports that it has
 * closed. The scene to return to is a file-wide value, so it can be recorded before this scene is
 * built.
 */
#include "game/lobby/SceneLeafBlueShop.h"

#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/ui/ActivityIndicator.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/store/CurrencyShop.h"

namespace {

int g_returnScene = -1;

} // namespace

void SceneLeafBlueShop::SetReturnScene(int index)
{
    g_returnScene = index;
}

int SceneLeafBlueShop::GetReturnScene()
{
    return g_returnScene;
}

SceneLeafBlueShop::SceneLeafBlueShop(int layerCount) : Scene(layerCount)
{
    Init();
}

SceneLeafBlueShop::~SceneLeafBlueShop() = default;

void SceneLeafBlueShop::Init()
{
    m_shop = std::make_unique<CurrencyShop>(false);
    m_shop->SetDisplayFlags(true, false);
    m_shop->RefreshList();
}

void SceneLeafBlueShop::Update()
{
    if (!m_shop)
        return;
    // Refreshed before Update, so the shop works with the new list in the same frame.
    if (MoneyManager::GetInstance()->TakeShopRequest())
        m_shop->RefreshList();
    m_shop->Update();
    // The shop may go on reporting closed on later frames; m_returned limits the scene change to
    // one request.
    if (!m_shop->IsClosed() || m_returned)
        return;
    // A scene entered without a recorded return goes back to the lobby.
    const int scene = GetReturnScene() < 0 ? kLobbyScene : GetReturnScene();
    if (ChangeSceneCallback callback = GetChangeSceneCallback())
        callback(scene, this);
    // Set even without a callback, so the indicator is also requested only once.
    m_returned = true;
    ActivityIndicator::GetInstance()->Show();
}

void SceneLeafBlueShop::Draw(int /*flag*/)
{
    Vtgraphic_Clear(0.0, 0.0, 0.0);
    if (m_shop)
        m_shop->Draw();
}

void SceneLeafBlueShop::Touch(int /*flag*/)
{
    if (m_shop)
        m_shop->Touch();
}
