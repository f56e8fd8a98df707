// The battle interface's touches: the deck bar first, then the pause menu while the clock
// stands, else the speed button, the revival button, the pause button and the two move zones, which post one walk
// command per hold and the stop when the holding finger lifts; a touch no zone takes goes to the friend portraits.

#include "engine/platform/input/VtTouch.h"
#include "game/battle/SceneGame.h"
#include "game/battle/hud/BattleDeckBar.h"
#include "game/battle/hud/InfinityCardRow.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"

#include <vector>

namespace {

// The table slots in that state, in slot order.
std::vector<int> SlotsInState(int state)
{
    std::vector<int> slots;
    for (int slot = VtTouch_FindFirst(state); !VtTouch_IsEnd(); slot = VtTouch_FindNext())
        slots.push_back(slot);
    return slots;
}

} // namespace

bool InterfaceGame::HasLivingHero() const
{
    const UnitCharacter* hero = m_scene ? m_scene->GetHero() : nullptr;
    return hero && hero->GetHp() > 0;
}

void InterfaceGame::Touch()
{
    // The screen darkens for a later wave's banner and takes no touch meanwhile.
    if (IsWaveBannerRunning() && m_waveBanner.GetWaveNumber() > 1 && !m_pauseMenu->IsPaused())
        return;
    if (!HasLivingHero())
        return;
    if (!m_infinityMode && m_deckBar->Touch())
        return;
    switch (VtTouch_GetLastState()) {
    case VtTouchState_Began:
        TouchBegan();
        break;
    case VtTouchState_Ended:
        TouchEnded();
        break;
    default:
        break;
    }
}

void InterfaceGame::TouchEnded()
{
    for (int slot : SlotsInState(VtTouchState_Ended)) {
        if (slot < kTouchSlots)
            m_touchSlots[slot].held = false;
        const HudTouchZone* zone = HitTest(VtTouch_GetPosition(slot));
        if (zone && zone->type == HudTouchZone::kMoveZone && zone->param == m_heldMoveParam) {
            PostCommand(HudCommand::kMove, 0, 0, 0);
            m_heldMoveParam = -1;
        }
    }
}

void InterfaceGame::TouchBegan()
{
    const bool clockRunning = TimeManager::GetInstance()->IsRunning();
    for (int slot : SlotsInState(VtTouchState_Began)) {
        const VtPoint position = VtTouch_GetPosition(slot);
        // While the clock stands the touches belong to the pause menu.
        if (!clockRunning) {
            m_pauseMenu->Touch(position);
            continue;
        }
        if (slot < kTouchSlots && (TouchSpeedButton(position) || TouchRevivalButton(position)))
            return;
        const bool held = slot < kTouchSlots && m_touchSlots[slot].held;
        const HudTouchZone* zone = held ? nullptr : HitTest(position);
        if (!zone) {
            if (m_cardRow && !held)
                m_cardRow->Tap(position, TimeManager::GetInstance()->GetTotalTime());
            if (!m_infinityMode)
                TouchPortraits(position);
            continue;
        }
        if (zone->type == HudTouchZone::kMoveZone) {
            if (zone->param == m_heldMoveParam)
                continue;
            m_heldMoveParam = zone->param;
        }
        PostZone(slot, *zone, position);
    }
}

const HudTouchZone* InterfaceGame::HitTest(const VtPoint& point) const
{
    for (const auto& zone : m_zones) {
        if (zone->Contains(point))
            return zone.get();
    }
    return nullptr;
}

void InterfaceGame::PostZone(int slot, const HudTouchZone& zone, const VtPoint& position)
{
    if (slot >= kTouchSlots)
        return;
    if (zone.type == HudTouchZone::kPauseZone) {
        m_pauseRequested = true;
        return;
    }
    m_touchSlots[slot] = TouchSlot{true, zone.type, zone.param, position};
    PostCommand(zone.type, zone.param, zone.x, zone.y);
}
