/*
 * Carries a co-op tab through its request and list handling and leaves the content to the derived
 * class. PollReply takes a finished reply, lets HandleReply read it and then lays out the list
 * again. InitList must come before the scroll bar and list drawing methods, which use m_list
 * without a test, and ReleaseList ends their use.
 */
#include "game/coop/CoopListPanel.h"

#include "engine/graphics/Vtgraphic.h"
#include "game/coop/CoopPanelSteps.h"
#include "game/coop/CoopRequest.h"
#include "game/coop/SNGSoulInfo.h"
#include "game/foundation/ui/Scroll.h"

#include <tinyxml.h>

namespace {

} // namespace

CoopListPanel::CoopListPanel() = default;

CoopListPanel::~CoopListPanel() = default;

void CoopListPanel::InitList(const ListSetup& setup)
{
    m_sprites = setup.sprites;
    m_panelRect = setup.panelRect;
    const VtRect& list = setup.listRect;
    m_list = std::make_unique<Scroll>();
    m_list->Init(list.x, list.y, list.width, list.height, 0, 0, kScrollSpeed, true);
    const VtRect& bar = setup.scrollBarRect;
    m_scrollBar.SetTrack(bar.x, bar.y, bar.width, bar.height);
}

void CoopListPanel::PollReply(int& errorBox)
{
    // The kind is tested first, so a panel that waits for nothing does not take a reply meant for
    // another user of the shared CoopRequest.
    if (m_requestKind == kNoRequest || !CoopRequest::GetInstance()->PollReply())
        return;
    HideConnecting();
    const std::unique_ptr<TiXmlDocument> document = CoopRequest::GetInstance()->ReadReply();
    const TiXmlElement* server = CoopRequest::CheckReply(document.get());
    if (!server) {
        m_requestKind = kNoRequest;
        // The earlier error box is closed before its handle is overwritten, otherwise it could no
        // longer be closed through errorBox.
        CoopPanelSteps::Close(errorBox);
        errorBox = CoopPanelSteps::ShowFailure(document.get());
        return;
    }
    HandleReply(*server);
    // PollReply does not clear the kind on success, so HandleReply has to set kNoRequest when it
    // sends nothing further, or the indicator comes back.
    if (m_requestKind != kNoRequest)
        ShowConnecting();
    LayoutList();
}

void CoopListPanel::ReadSoul(const TiXmlElement& server)
{
    m_soul = SNGSoulInfo::Read(server);
}

void CoopListPanel::UpdateScrollBar()
{
    m_scrollBar.Follow(*m_list);
}

bool CoopListPanel::SoulTimerRanOut()
{
    if (!m_soul || !m_soul->Step())
        return false;
    m_soul.reset();
    return true;
}

bool CoopListPanel::TouchScrollBar()
{
    return CoopPanelSteps::TouchScrollBar(m_sprites, m_scrollBar, *m_list);
}

void CoopListPanel::DrawSoul() const
{
    if (m_soul)
        m_soul->Draw(m_sprites, m_panelRect.x + m_panelRect.width, m_panelRect.y);
}

void CoopListPanel::DrawList(const std::function<void(VtPoint& at, const VtRect& view)>& content)
{
    const VtRect saved = Vtgraphic_ClipRect_Get();
    const VtRect view = m_list->GetViewRect();
    Vtgraphic_ClipRect_Set(view.x, view.y, view.width, view.height);
    VtPoint at = ListOrigin();
    // Scrolling down moves the content up: an origin at y 200 with an offset of 30 starts drawing
    // at 170.
    at.y -= m_list->GetOffset().y;
    content(at, view);
    Vtgraphic_ClipRect_Set(saved.x, saved.y, saved.width, saved.height);
    DrawScrollBar();
}

void CoopListPanel::DrawScrollBar() const
{
    CoopPanelSteps::DrawScrollBar(m_sprites, m_scrollBar);
}

void CoopListPanel::ReleaseList()
{
    m_requestKind = kNoRequest;
    m_list.reset();
    m_soul.reset();
}
