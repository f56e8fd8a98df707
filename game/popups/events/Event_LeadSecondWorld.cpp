/*
 * Keeps the switches of an event that leads players on from the first world, and runs its
 * invitation popup. The switches are file-wide variables, so they outlast any popup and are shared
 * by the static queries and the popup's buttons. SetEnabled turns the offers on or off, the
 * queries combine them with the first world's clear bits, and OnUpdate withdraws the invitation
 * once either button is clicked.
 */
#include "game/popups/events/Event_LeadSecondWorld.h"

#include "engine/platform/device/VtDevice.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/ButtonObject.h"

namespace {

// Compared as a number, with "greater than": the five lowest bits together make 31 and pass, while
// 30 itself doesn't.
constexpr uint64_t kProgressMask = 30;
// The twenty lowest bits. The test is "at least", so a value with any higher bit set also counts
// as finished.
constexpr uint64_t kFinishedMask = 0xFFFFF;
constexpr int kFrame = 32;
constexpr int kGoDownFrame = 33;

bool g_lobbyInvitation = false;
bool g_worldMapJump = false;
bool g_worldMapJumpDone = false;

uint64_t FirstWorldMask()
{
    return UserDataManager::GetInstance()->GetWorldClearBits(0);
}

bool IsProgressReached()
{
    return FirstWorldMask() > kProgressMask;
}

} // namespace

void Event_LeadSecondWorld::SetEnabled(bool enabled)
{
    g_lobbyInvitation = enabled;
    g_worldMapJump = enabled;
    // Checked last so that a finished first world overrides a request to enable.
    if (FirstWorldMask() >= kFinishedMask) {
        g_lobbyInvitation = false;
        g_worldMapJump = false;
    }
}

bool Event_LeadSecondWorld::IsLobbyPopupEnabled()
{
    return IsProgressReached() && g_lobbyInvitation;
}

bool Event_LeadSecondWorld::IsWorldMapJumpEnabled(bool skipProgressCheck)
{
    // Skipping the progress check doesn't bypass the switch itself, which still has to be on.
    return (skipProgressCheck || IsProgressReached()) && g_worldMapJump;
}

bool Event_LeadSecondWorld::IsWorldMapJumpDone()
{
    return IsProgressReached() && g_worldMapJumpDone;
}

void Event_LeadSecondWorld::SetWorldMapJumpDone(bool done)
{
    g_worldMapJumpDone = done;
}

Event_LeadSecondWorld::Event_LeadSecondWorld()
{
    m_sheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetEvent2);
    m_frameShown = false;
    m_created = true;
    const VtRect screen = VtDevice_GetScreenRect();
    m_centre = VtPoint::Make(screen.width / 2, screen.height / 2);
    m_goButton = new ButtonObject();
    // Both rectangles are computed from m_centre, so it has to be set before them.
    const VtRect go = GetGoRect();
    m_goButton->Create(go.x, go.y, go.width, go.height, true);
    m_cornerButton = new ButtonObject();
    const VtRect corner = GetCornerRect();
    m_cornerButton->Create(corner.x, corner.y, corner.width, corner.height, true);
}

Event_LeadSecondWorld::~Event_LeadSecondWorld()
{
    // Called here because once the base destructor runs, a virtual call no longer reaches this
    // class's OnClose, which frees the buttons.
    Close();
}

VtRect Event_LeadSecondWorld::GetGoRect() const
{
    return VtRect::Make(m_centre.x - 151, m_centre.y + 102, 310, 80);
}

VtRect Event_LeadSecondWorld::GetCornerRect() const
{
    return VtRect::Make(m_centre.x + 331, m_centre.y - 198, 56, 56);
}

void Event_LeadSecondWorld::OnUpdate()
{
    if (m_goButton && m_goButton->IsClicked()) {
        m_goPressed = true;
        // The world map jump stays enabled after this button; the corner button also marks the
        // jump as done.
        g_lobbyInvitation = false;
    } else if (m_cornerButton && m_cornerButton->IsClicked()) {
        m_cornerPressed = true;
        g_lobbyInvitation = false;
        g_worldMapJumpDone = true;
    }
}

void Event_LeadSecondWorld::OnDraw()
{
    if (!m_sheet)
        return;
    m_sheet->DrawFrame(kFrame, 0.0, m_centre.x, m_centre.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    // The pressed picture is drawn over the full frame at the same centre.
    if (m_goButton && m_goButton->GetState() == ButtonObject::kPressed)
        m_sheet->DrawFrame(kGoDownFrame, 0.0, m_centre.x, m_centre.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
}

bool Event_LeadSecondWorld::OnTouch()
{
    if (m_goButton && m_goButton->Touch())
        return true;
    if (m_cornerButton)
        m_cornerButton->Touch();
    // Reports the touch as handled even when it misses both buttons.
    return true;
}

void Event_LeadSecondWorld::OnClose()
{
    SpriteDataManagerAtlas::GetInstance()->Release(kSheetEvent2);
    m_sheet = nullptr;
    // The buttons are owned through raw pointers. Nulling them, like the sheet, makes later
    // updates, draws and touches skip them.
    delete m_goButton;
    m_goButton = nullptr;
    delete m_cornerButton;
    m_cornerButton = nullptr;
}
