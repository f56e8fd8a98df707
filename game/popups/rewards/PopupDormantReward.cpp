/*
 * Draws the returning-friend steps from the player's records and compares each with the number of
 * friends who came back. Updates, touches, positions and the shown state are delegated to m_card;
 * this class adds the step contents and the total on top of it.
 */
#include "game/popups/rewards/PopupDormantReward.h"

#include "game/foundation/player/RestEventRecord.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/NumberFont.h"

#include <algorithm>

namespace {

constexpr int kStepFace = 15, kLastStepFace = 16, kReachedFace = 17, kReachedStamp = 18;
// Reward type 0 takes the blue icons, type 1 the leaf ones.
constexpr int kFirstBlueIcon = 4, kFirstLeafIcon = 10;
constexpr int kSmallBlueIcon = 3, kSmallLeafIcon = 9;
constexpr int kLeafReward = 1;
constexpr int kNeededFont = 0, kAmountFont = 1, kCountFont = 6;

} // namespace

PopupDormantReward::PopupDormantReward() : m_card(kSheetEvent2)
{
    m_frameShown = false;
}

bool PopupDormantReward::Init(int /*param*/, const char* /*text*/)
{
    return true;
}

void PopupDormantReward::OnUpdate()
{
    m_card.Update();
}

bool PopupDormantReward::OnTouch()
{
    m_card.Touch();
    return PopupWindow::OnTouch();
}

// Only the steps the player's records hold are drawn.
void PopupDormantReward::OnDraw()
{
    // When DrawCard returns false, neither the steps nor the count are drawn.
    if (!m_card.DrawCard())
        return;
    const UserDataManager* player = UserDataManager::GetInstance();
    const int32_t returned = player->GetRestCount();
    if (const RestEventRecord* steps = player->GetRestEvents()) {
        // Capped at kSteps, the number of steps the card is laid out for; a count of zero draws
        // none. The total below appears even without records.
        const int count = std::min(player->GetRestEventCount(), static_cast<int>(StepRewardCard::kSteps));
        for (int index = 0; index < count; ++index)
            DrawStep(steps[index], index, returned);
    }
    const VtPoint& centre = m_card.Centre();
    NumberFont::GetInstance()->DrawNumber(kCountFont, kCentred, static_cast<float>(centre.x + 101),
                                          static_cast<float>(centre.y + 157), returned, NumberFont::kMiddle);
}

void PopupDormantReward::DrawStep(const RestEventRecord& step, int index, int32_t returned)
{
    NumberFont* numbers = NumberFont::GetInstance();
    const double x = m_card.StepX(index);
    const double y = m_card.Centre().y;
    // Meeting the number exactly is enough: with 3 friends returned, a step needing 3 is reached
    // and one needing 5 is not.
    const bool reached = returned >= step.restInviteCount;
    const bool last = index == StepRewardCard::kSteps - 1;
    numbers->DrawNumber(kNeededFont, kCentred, static_cast<float>(x - 19), static_cast<float>(y - 85),
                        step.restInviteCount, NumberFont::kMiddle);
    // Being reached takes priority over being last, so a reached final step uses face 17 and not
    // 16.
    m_card.DrawSheet(reached ? kReachedFace : (last ? kLastStepFace : kStepFace), x, y + 8);
    const bool leaf = step.restType == kLeafReward;
    // Each step has its own icon, numbered on from the first of its currency: index 2 gives 6 for
    // blue and 12 for leaf. A type other than 1 is drawn as blue.
    m_card.DrawSheet((leaf ? kFirstLeafIcon : kFirstBlueIcon) + index, x, y + 6);
    numbers->DrawNumber(kAmountFont, kCentred, static_cast<float>(x + (leaf ? 18 : 15)), static_cast<float>(y + 103),
                        step.restCount, NumberFont::kMiddle);
    m_card.DrawSheet(leaf ? kSmallLeafIcon : kSmallBlueIcon, x + 45, y + 103);
    if (reached)
        m_card.DrawSheet(kReachedStamp, x, y - 42);
}
