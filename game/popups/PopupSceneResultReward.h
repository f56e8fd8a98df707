#pragma once
// The stage reward shown on the result screen (popup type 22): an army unit, a skill, a pet
// or an item. In this form it keeps what it was given and shows the plain window.

#include "game/foundation/popups/PopupWindow.h"

class ItemData;

class PopupSceneResultReward : public PopupWindow {
  public:
    // Reward id: 0-6 an item kind, 100 army unit, 101 skill, 102 pet; `item` for item rewards.
    void SetReward(int rewardId, int index, int grade, const ItemData* item);

    int GetRewardId() const { return m_rewardId; }
    int GetRewardIndex() const { return m_rewardIndex; }

  private:
    int m_rewardId = -1;
    int m_rewardIndex = 0;
    int m_grade = 0;
};
