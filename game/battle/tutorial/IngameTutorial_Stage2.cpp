/*
 * Keeps a ring pulsing without end and shows a slot hint driven by changes in the deck bar. Step
 * restarts the ring, and FollowArmySlot compares the slot's readiness with m_slotReady so that the
 * wobble and the sound start once per change. Paint uses m_slotReady and m_slotPoint as
 * FollowArmySlot left them.
 */
#include "game/battle/tutorial/IngameTutorial_Stage2.h"

#include "game/battle/hud/BattleDeckBar.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/foundation/ui/Tween.h"

namespace {

constexpr int kRing = 11;
constexpr double kRingX = 122.0;
constexpr double kRingY = 62.0;
constexpr int kSlotHand = 16;
constexpr int kSlotText = 12;

} // namespace

void IngameTutorial_Stage2::Step()
{
    // Updated before the activity test, so a pulse that ends in this Step starts again at once:
    // scale 1 to 1.35 while the second value falls from 1 to 0.
    m_ringTween.Update();
    if (!m_ringTween.IsActive())
        m_ringTween.Start(1.0f, 1.0f, 1.35f, 0.0f, 1.5f, Tween::kLinear);
    m_wobbleTween.Update();
    UpdateWarnings();
    // The first Step only plays the opening sound; the slot is followed from the second, so the
    // two hint sounds cannot fall in the same Step.
    if (m_step == -1) {
        m_step = 0;
        PlayHintSound();
        return;
    }
    FollowArmySlot();
}

// The hint follows the readiness of army unit 0's slot on the army side; the skill side hides it.
void IngameTutorial_Stage2::FollowArmySlot()
{
    const InterfaceGame* hud = GetHud();
    if (!hud)
        return;
    if (hud->GetDeckMode() != BattleDeckBar::kArmySide) {
        // Forgetting the readiness here makes a slot that is still ready count as a change on
        // return to the army side, so its hint starts afresh.
        m_slotReady = false;
        m_wobbleTween.Stop();
        return;
    }
    const bool ready = hud->GetFirstArmySlot(&m_slotPoint);
    if (ready == m_slotReady)
        return;
    m_slotReady = ready;
    m_wobbleTween.Stop();
    if (!ready)
        return;
    StartWobble(&m_wobbleTween);
    PlayHintSound();
}

void IngameTutorial_Stage2::Paint()
{
    const double now = Now();
    DrawAnimation(kRing, kRingX, kRingY, now);
    DrawAnimation(kRing, kRingX, kRingY, now, m_ringTween.GetX(), m_ringTween.GetY());
    if (m_slotReady) {
        const double wobble = WobbleScale(m_wobbleTween);
        DrawAnimation(kSlotHand, m_slotPoint.x, m_slotPoint.y - 12, now, wobble);
        DrawAnimation(kSlotText, m_slotPoint.x, m_slotPoint.y - 47, now, wobble);
    }
    DrawWarnings();
}
