#pragma once
// The returning-friend reward card (popup type 36): five steps side by side (the returned
// friends each needs, its reward's icon and amount, a stamp once reached), the player's
// count of returned friends, and a close hot spot at the top right. It sends nothing. Its
// opener closes it once IsActive turns false, one update after the hot spot was touched.

#include "game/foundation/popups/PopupWindow.h"
#include "game/popups/rewards/StepRewardCard.h"

struct RestEventRecord;

class PopupDormantReward : public PopupWindow {
  public:
    PopupDormantReward();

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override {}

    // False once the card has been dismissed.
    bool IsActive() const { return m_card.IsShown(); }
    VtRect GetCloseRect() const { return m_card.CloseRect(); }

  private:
    static constexpr int kCentred = 2;
    void DrawStep(const RestEventRecord& step, int index, int32_t returned);

    StepRewardCard m_card;
};
