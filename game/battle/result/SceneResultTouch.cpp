// The reward row's touches: a press inside the row that moves less than 10 units before it
// is released is a tap and keeps the entry under it; anything longer is a drag that only
// scrolls the row.

#include "engine/platform/input/VtTouch.h"
#include "game/battle/result/SceneResult.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/Scroll.h"

#include <cmath>

namespace {

constexpr int kFirstSlot = 0;
constexpr int kVersusStep = 9;
constexpr double kSlotGap = 10.0;
constexpr double kDragDistance = 10.0;

} // namespace

void SceneResult::TouchRewardRow()
{
    const VtTouchInfo* touch = VtTouch_GetInfo(kFirstSlot);
    if (!touch)
        return;
    // Presses and releases need the buttons to be ready as well; moves below ask only for the
    // interactive state.
    const bool ready = m_presentState == kInteractive && AreButtonsReady();
    switch (VtTouch_GetLastState()) {
    case VtTouchState_Began:
        // Has to come before the ready test: while the rank-up layer is shown the present state is
        // not kInteractive, so ready is false and the layer would get no touches.
        if (m_flowStep == kRankUpStep) {
            TouchRankUpLayer();
            return;
        }
        if (!ready)
            return;
        if (VtRect::IsPointStrictlyInside(m_rewardRowRect, touch->current)) {
            m_rewardRowPressPoint = touch->current;
            m_rewardRowDragging = false;
            m_rewardRowDelta.Set(0.0, 0.0);
        } else {
            // A press outside the row is marked by a zero point. The release demands both
            // coordinates above 0, so a finger that slides into the row and lifts there keeps
            // nothing.
            m_rewardRowPressPoint.Set(0.0, 0.0);
        }
        return;
    case VtTouchState_Moved: {
        if (m_presentState != kInteractive)
            return;
        const double dx = touch->current.x - m_rewardRowPressPoint.x;
        m_rewardRowDelta.Set(m_rewardRowDelta.x + dx, m_rewardRowDelta.y + dx);
        if (std::fabs(m_rewardRowDelta.x) > kDragDistance) {
            m_rewardRowDragging = true;
            m_rewardRowPressPoint = touch->current;
        }
        return;
    }
    case VtTouchState_Ended:
    case VtTouchState_Cancelled:
        if (ready && !m_rewardRowDragging && m_rewardRowPressPoint.x > 0 && m_rewardRowPressPoint.y > 0 &&
            VtRect::IsPointStrictlyInside(m_rewardRowRect, touch->current))
            TapRewardRow(touch->current.x - m_rewardRowRect.x);
        // The tap is handed on as a distance from the row's left edge, not as a screen position.
        return;
    default:
        return;
    }
}

// Kept entries take no place in the row.
void SceneResult::TapRewardRow(double p)
{
    // Without sprites the width is 0, and no point can then lie strictly between x and x + width,
    // so nothing is tapped.
    const double width = m_uiSprites ? m_uiSprites->GetFrameRect(kSlotFrame).width : 0.0;
    // Starts left of the row by the distance scrolled. With a width of 60 and an offset of 30 the
    // first entry spans -30 to 30 and the second 40 to 100, so a tap at 50 keeps the second and
    // one at 35 hits the gap.
    double x = m_rewardScroll ? -m_rewardScroll->GetOffset().x : 0.0;
    for (const std::unique_ptr<RewardEntry>& entry : m_rewardEntries) {
        if (entry->choice != 0)
            continue;
        if (x < p && p < x + width) {
            // Returns straight after keeping, so the loop does not walk on through entries the
            // call may have changed.
            KeepReward(entry.get());
            return;
        }
        x += width + kSlotGap;
    }
}

void SceneResult::TouchVersus()
{
    // Also covers the opening of the rank-up layer, during which UpdateRankUp holds the flag set.
    if (m_touchConsumed)
        return;
    if (m_flowStep == kRankUpStep) {
        TouchRankUpLayer();
        return;
    }
    const VtTouchInfo* touch = VtTouch_GetInfo(kFirstSlot);
    if (m_flowStep != kVersusStep || !touch || VtTouch_GetLastState() != VtTouchState_Began)
        return;
    // A hit only marks the touch as consumed; the edge of a button counts as part of it.
    for (const VtRect& button : m_rankUpButtonRects) {
        if (VtRect::IsPointOnOrInside(button, touch->current))
            m_touchConsumed = true;
    }
}
