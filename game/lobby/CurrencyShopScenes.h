#pragma once
// Where the money bar opens the currency shop: over the battle result, else in the shop scene.

class ShopOverlay;

class CurrencyShopScenes {
  public:
    // Hands both functions to the money bar; at start-up.
    static void Register();
    // Sets the shop's tab (MoneyManager::kKeepTab leaves it), then switches to the shop scene
    // unless the battle result shows the shop over itself: true then. From the battle
    // `battleReturnsToLobby` makes the shop return to the lobby.
    static bool SwitchToShop(int tab, bool battleReturnsToLobby);
    static ShopOverlay* BuildOverlay();
};
