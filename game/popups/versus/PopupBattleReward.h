#pragma once
// Last week's friend-battle reward (popup type 28): last week's wins and losses, the three
// reward tiers and, when one was reached, the reward message. The currencies were credited
// before it opens; it only shows them until OK.

#include "game/foundation/popups/PopupWindow.h"
#include "game/popups/versus/BattleRewardRecord.h"
#include "game/popups/versus/OkPressDelay.h"

#include <string>

class SpriteDataManager;

class PopupBattleReward : public PopupWindow {
  public:
    PopupBattleReward();

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override {}

    // Copies the record and marks it set.
    void SetReward(const BattleRewardRecord& reward);
    bool IsRunning() const { return m_running; }

    // The first tier (0 to 2) whose games are reached, -1 when none is.
    int ReachedTier() const;
    // A tier's row text; empty for an unknown currency.
    std::string TierText(int tier) const;
    // The reward message; empty when no tier with an amount is reached.
    std::string RewardMessage() const;

  private:
    static constexpr int kBackground = 1, kOk = 11, kOkPressed = 12;
    static constexpr int kCentred = 2;
    void DrawTiers(double centreX, double centreY);

    BattleRewardRecord m_reward;
    int m_step = -1;
    OkPressDelay m_ok;
    bool m_touchEnabled = true;
    bool m_running = true;
    VtRect m_okRect;
    VtRect m_screen;
    SpriteDataManager* m_panel = nullptr;
    SpriteDataManager* m_badges = nullptr;
};
