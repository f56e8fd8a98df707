/*
 * Searches the friend slots in order on each Step and hints at the first free one. The wobble and
 * the hint point are set only when that slot changes, so an unchanged hint keeps wobbling without
 * a restart.
 */
#include "game/battle/tutorial/IngameTutorial_Support.h"

#include "game/battle/hud/InterfaceGame.h"

namespace {

constexpr int kSlots = 2;
constexpr int kHint = 18;
constexpr double kHintRight = 125.0;
constexpr double kHintPitch = 75.0;
constexpr double kHintUp = 90.0;

} // namespace

void IngameTutorial_Support::Step()
{
    m_wobbleTween.Update();
    UpdateWarnings();
    const InterfaceGame* hud = GetHud();
    for (int i = 0; i < kSlots; ++i) {
        if (!hud || !hud->IsFriendSlotFree(i))
            continue;
        if (i != m_friendSlot) {
            m_friendSlot = i;
            m_wobbleTween.Stop();
            StartWobble(&m_wobbleTween);
            // Slot 0 lies 125 from the right edge, slot 1 lies 125 - 75 = 50 from it.
            m_hintPoint = VtPoint::Make(GetScreen().width - kHintRight + kHintPitch * i, GetScreen().height - kHintUp);
        }
        return;
    }
    m_friendSlot = -1;
}

void IngameTutorial_Support::Paint()
{
    if (m_friendSlot == -1)
        return;
    DrawAnimation(kHint, m_hintPoint.x, m_hintPoint.y, Now(), WobbleScale(m_wobbleTween));
    DrawWarnings();
}
