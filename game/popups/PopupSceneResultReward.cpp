/*
 * Copies the reward's id, index and grade into the popup; the item argument stays unread.
 */
#include "game/popups/PopupSceneResultReward.h"

void PopupSceneResultReward::SetReward(int rewardId, int index, int grade, const ItemData* /*item*/)
{
    m_rewardId = rewardId;
    m_rewardIndex = index;
    m_grade = grade;
}
