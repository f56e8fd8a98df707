/*
 * Links the money bar to the currency shop through two functions, one moving to the shop scene and
 * one building the shop as an overlay. Before a move, the scene to return to is recorded.
 */
#include "game/lobby/CurrencyShopScenes.h"

#include "engine/scene/RXProjectSceneMain.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/lobby/SceneLeafBlueShop.h"
#include "game/store/CurrencyShop.h"

namespace {

constexpr int kBattleScene = 3;
constexpr int kLobbyScene = 4;
constexpr int kResultScene = 6;
constexpr int kShopScene = 8;

} // namespace

void CurrencyShopScenes::Register()
{
    MoneyManager::SetShop(&CurrencyShopScenes::SwitchToShop, &CurrencyShopScenes::BuildOverlay);
}

bool CurrencyShopScenes::SwitchToShop(int tab, bool battleReturnsToLobby)
{
    if (tab != MoneyManager::kKeepTab)
        CurrencyShop::SetTab(tab);
    const int scene = RXProjectSceneMain::GetInstance()->GetSceneIndex();
    if (scene == kResultScene)
        return true;
    // From battle (3) this records the lobby (4); with the flag false the next branch records 3.
    if (scene == kBattleScene && battleReturnsToLobby) {
        SceneLeafBlueShop::SetReturnScene(kLobbyScene);
        RXProjectSceneMain::ChangeScene(kShopScene);
    } else if (scene != kShopScene) {
        // An open shop skips both branches, since recording 8 would make it return to itself.
        SceneLeafBlueShop::SetReturnScene(scene);
        RXProjectSceneMain::ChangeScene(kShopScene);
    }
    return false;
}

ShopOverlay* CurrencyShopScenes::BuildOverlay()
{
    // No pointer is kept here, so the receiver owns the overlay.
    auto* shop = new CurrencyShop(false);
    shop->SetDisplayFlags(true, false);
    return shop;
}
