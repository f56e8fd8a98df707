#pragma once
// The currency and stamina bar at the top right of the game screens: soul (with its
// recharge countdown), leaf and blue, each with a plus button, and the player's level.
// It reads the amounts from the player's data every frame, recharges the soul while the
// game runs, opens the currency shop for the screens and owns the shop shown inside the
// battle-result scene. Mask bits: 1 soul, 2 leaf, 4 blue, 8 level. Frame thread, and the
// touch under the frame mutex.

#include "engine/platform/system/VtRect.h"

class ButtonObject;
class ShopOverlay;
class SpriteDataManager;

// The game's currency shop, handed to the bar at start-up (`CurrencyShopScenes::Register`):
// the switch sets the tab and changes to the shop scene, or answers true where the scene shows
// the shop over itself, built by the builder.
typedef bool (*ShopSceneSwitch)(int tab, bool battleReturnsToLobby);
typedef ShopOverlay* (*ShopOverlayBuilder)();

class MoneyManager {
  public:
    // Created on first use.
    static MoneyManager* GetInstance();
    // Frees the bar with its buttons and shop; the next GetInstance builds a new one.
    static void DeleteInstance();
    static void SetShop(ShopSceneSwitch sceneSwitch, ShopOverlayBuilder overlayBuilder);
    // The tab OpenShop passes: the shop keeps the tab it has.
    static constexpr int kKeepTab = -1;
    virtual ~MoneyManager();
    MoneyManager(const MoneyManager&) = delete;
    MoneyManager& operator=(const MoneyManager&) = delete;

    // The plus buttons; again after every scene change (the sprite cache was emptied).
    void BuildButtons();
    void ReleaseButtons();
    void SetDisplayMask(int mask) { m_displayMask = mask; }
    int GetDisplayMask() const { return m_displayMask; }
    // While paused the update does nothing; drawing goes on.
    void SetPaused(bool paused) { m_paused = paused; }
    void SetLobbyStartLayer(int layer) { m_lobbyStartLayer = layer; }
    int GetLobbyStartLayer() const { return m_lobbyStartLayer; }

    void Update();
    void Draw();
    // True when a plus button or the in-scene shop took the touch.
    bool Touch();

    // Opens the currency shop on a tab (1 to 3), or on the tab already set: inside the
    // result scene as an in-scene shop (false when it was already there), else by a switch
    // to the shop scene with its open request set.
    bool OpenShopTab(int tab);
    bool OpenShop();
    // The open request, cleared.
    bool TakeShopRequest();
    bool IsShopOpen() const;
    bool IsShopClosed() const;

    void FlashLeaf();
    void FlashBlue();
    void FlashSoul();

    // The rectangle a counter (0 soul, 1 leaf, 2 blue) is laid out from: x = its right
    // end - 5, width 5, y 0, the counter's height.
    VtRect GetCounterRect(int counter) const { return m_layout[counter]; }

  private:
    static constexpr int kCounters = 3;

    MoneyManager();
    bool Open(int tab, bool battleReturnsToLobby);
    double FrameWidth(int animation) const;
    void DrawCounter(int counter, double now);
    void DrawAmount(int counter, double right, double y, double now);
    void DrawSoulAmount(double right, double y, double now);
    static void DrawNumberScaled(int font, double x, double y, int value, int flags, bool smaller);
    void DrawFlash(double* flashStart, double x, double y, double now);
    void DrawLevel(double now);
    void RechargeSoul(double now);

    ButtonObject* m_buttons[kCounters] = {};
    SpriteDataManager* m_pSprite = nullptr;
    int m_displayMask = 15;
    bool m_blinkPhase = false;
    bool m_paused = false;
    double m_blinkPhaseStart = 0;
    ShopOverlay* m_pShop = nullptr;
    bool m_openShopRequest = false;
    int m_lobbyStartLayer = 0;
    double m_flashStart[kCounters] = {}; // soul, leaf, blue
    VtRect m_layout[kCounters];

    static ShopSceneSwitch s_shopSceneSwitch;
    static ShopOverlayBuilder s_shopOverlayBuilder;
};
