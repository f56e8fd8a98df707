#pragma once
// The currency shop scene: the currency shop component on a black screen. MoneyManager opens
// it after recording the scene to return to; once the shop has closed, the scene asks the
// host once for that scene (the lobby, scene 4, when none was recorded). Frame thread only.

#include "game/battle/Scene.h"

#include <memory>

class CurrencyShop;

class SceneLeafBlueShop : public Scene {
  public:
    static constexpr int kLobbyScene = 4;

    // Builds the shop on the current tab.
    explicit SceneLeafBlueShop(int layerCount);
    ~SceneLeafBlueShop() override;

    void Update() override;
    void Draw(int flag) override;
    void Touch(int flag) override;

    // The game-scene index shown again when the shop closes; -1 until one is recorded.
    static void SetReturnScene(int index);
    static int GetReturnScene();

    CurrencyShop* GetShop() const { return m_shop.get(); }
    bool HasReturned() const { return m_returned; }

  private:
    void Init();

    std::unique_ptr<CurrencyShop> m_shop;
    bool m_returned = false;
};
