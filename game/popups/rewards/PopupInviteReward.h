#pragma once
// The invite-reward card (popup type 29): the five invite steps side by side (invites
// needed, the reward's icon and amount, or the pet it gives), the player's invite count,
// and a close hot spot at the top right. It sends nothing. Its opener closes it once
// IsActive turns false, one update after the hot spot was touched.

#include "game/foundation/popups/PopupWindow.h"
#include "game/popups/rewards/StepRewardCard.h"

struct InviteRewardRow;

class PopupInviteReward : public PopupWindow {
  public:
    PopupInviteReward();

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override {}

    // False once the card has been dismissed.
    bool IsActive() const { return m_card.IsShown(); }
    VtRect GetCloseRect() const { return m_card.CloseRect(); }

  private:
    static constexpr int kCentredText = 1;
    static constexpr int kCentred = 2;
    void DrawRow(const InviteRewardRow& row, double left, int* blueIcon, int* leafIcon);

    StepRewardCard m_card;
};
