// The hub's touches: the scroller and the close button first, then the back button, the
// scroll thumb, the defence page's buttons, the tabs and the support slots on a touch-down,
// the thumb drag on a move, and a tap on a row button on the release. A tap only raises an
// action; the next update serves it.

#include "engine/platform/input/VtTouch.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/Scroll.h"
#include "game/social/hub/PopupSocial.h"
#include "game/social/hub/SocialTab.h"

#include <algorithm>

#include <cmath>

namespace {

constexpr double kTapSlop = 15.0;
constexpr int kGuideCategory = 12;
constexpr int kListGuide = 9;
constexpr int kBackGuide = 10;
constexpr int kRowFrame = 12;
constexpr double kRowGap = 5.0;
constexpr double kSlotPitch = 77.0;
constexpr double kSlotSide = 53.0;
constexpr int kHitA = 'A';
constexpr int kHitB = 'B';
constexpr int kHitRank = 'C';

void PlaySound(int id)
{
    SoundManager::GetInstance()->PlaySound(id);
}

bool IsGuideActive(int step)
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    return tutorial->GetCategory() == kGuideCategory && tutorial->IsStepActive(step);
}

// The first touch slot in the state, when it is slot 0.
bool FirstSlotIn(int state, VtPoint* at)
{
    for (VtTouch_FindFirst(state); !VtTouch_IsEnd(); VtTouch_FindNext()) {
        if (VtTouch_GetIndex() == 0) {
            *at = VtTouch_GetPosition(0);
            return true;
        }
    }
    return false;
}

} // namespace

bool PopupSocial::OnTouch()
{
    if (m_requestCode != kRequestNone || m_battleEntryPending || m_battleStartTime != 0.0)
        return false;
    if (m_scroll)
        m_scroll->Touch();
    if (m_closeButton)
        m_closeButton->Touch();
    switch (VtTouch_GetLastState()) {
    case VtTouchState_Ended:
    case VtTouchState_Cancelled:
        if (IsGuideActive(kListGuide)) {
            TutorialManager::GetInstance()->CompleteStep();
            return false;
        }
        TouchEnded();
        break;
    case VtTouchState_Moved:
        TouchMoved();
        break;
    case VtTouchState_Began:
        if (!TouchBegan())
            return false;
        break;
    default:
        break;
    }
    return PopupWindow::OnTouch();
}

// A release within 15 points of the touch-down on both axes is a tap.
void PopupSocial::TouchEnded()
{
    VtPoint at;
    if (!FirstSlotIn(VtTouch_GetLastState(), &at))
        return;
    if (std::fabs(at.x - m_touchDownPoint.x) <= kTapSlop && std::fabs(at.y - m_touchDownPoint.y) <= kTapSlop)
        TapRow(at);
    m_dragStarted = false;
}

// The thumb maps the finger's place on the track to the list's whole scroll span.
void PopupSocial::TouchMoved()
{
    VtPoint at;
    if (!m_scroll || !m_dragStarted || !FirstSlotIn(VtTouchState_Moved, &at))
        return;
    const double content = m_scroll->GetContentSize().y;
    if (content <= m_scrollTrackLength)
        return;
    const double track = m_scrollTrackLength;
    const double t = at.y - (m_centre.y - track / 2);
    const double span = std::max(0.0, content - m_listRect.height);
    double offset = span * t / track;
    if (t <= 0)
        offset = 0;
    else if (t >= track)
        offset = span;
    m_scroll->SetOffset(0, offset);
}

// False when the list guide swallows the touch.
bool PopupSocial::TouchBegan()
{
    if (IsGuideActive(kListGuide))
        return false;
    VtPoint p;
    if (!FirstSlotIn(VtTouchState_Began, &p))
        return true;
    m_touchDownPoint = p;
    if (VtRect::IsPointOnOrInside(m_backRect, p)) {
        if (IsGuideActive(kBackGuide))
            TutorialManager::GetInstance()->CompleteStep();
        PlaySound(kSoundClick);
        m_requestCode = kRequestClose;
        return true;
    }
    if (VtRect::IsPointOnOrInside(m_scrollThumbRect, p)) {
        m_dragStarted = true;
        return true;
    }
    if (m_pageKind == kDefencePage && PressDefenceButton(p))
        return true;
    if (HitTab(p) != kNoTab) {
        PressTab(p);
        return true;
    }
    if (m_pageKind == kSupportPage)
        PressSupportSlot(p);
    return true;
}

// True when the point is on one of the page's buttons or on the level plate.
bool PopupSocial::PressDefenceButton(const VtPoint& p)
{
    static constexpr int kActions[3] = {2, 1, 3};
    for (int button : {1, 0, 2}) {
        if (VtRect::IsPointInside(m_defenceRects[button], p)) {
            m_pendingAction = kActions[button];
            PlaySound(kSoundClick);
            return true;
        }
    }
    return VtRect::IsPointInside(m_defenceRects[3], p);
}

// One page change waits for the next update; a tap on the shown page only sounds.
void PopupSocial::PressTab(const VtPoint& p)
{
    const int kind = HitTab(p);
    PlaySound(kSoundClick);
    if (m_pendingPageKind == kNoPage && kind < kNoTab && kind != m_pageKind)
        m_pendingPageKind = kind;
}

// Emptying slot 0 moves the slot-1 friend up.
void PopupSocial::PressSupportSlot(const VtPoint& p)
{
    SocialManager* social = SocialManager::GetInstance();
    for (int slot = 0; slot < 2; ++slot) {
        const VtRect area = VtRect::Make(m_centre.x - 282 + kSlotPitch * slot, m_centre.y - 170, kSlotSide, kSlotSide);
        if (!VtRect::IsPointOnOrInside(area, p))
            continue;
        PlaySound(kSoundSelect);
        if (slot == 0) {
            social->SetSelectedFriend(0, social->GetSelectedFriend(1));
        }
        social->SetSelectedFriend(1, nullptr);
        return;
    }
}

int PopupSocial::HitTab(VtPoint p) const
{
    for (const SocialTab* tab : m_tabs) {
        if (VtRect::IsPointOnOrInside(tab->rect, p))
            return tab->kind;
    }
    return kNoTab;
}

// Only rows drawn in the last frame take part; the first button hit wins.
void PopupSocial::TapRow(VtPoint p)
{
    if (!m_panelSprite || !VtRect::IsPointOnOrInside(m_listRect, p))
        return;
    const double pitch = PanelFrame(kRowFrame).height + kRowGap;
    const int index = static_cast<int>((p.y - m_listRect.y + ListOffset()) / pitch);
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return;
    for (SocialRow* row : m_rows) {
        if (!row->visible)
            continue;
        const int hit = HitRowButton(*row, p);
        if (hit != 0) {
            PressRow(row, hit);
            return;
        }
    }
}

// The player's own switch on the ranking pages is pressable whether it shows on or off.
int PopupSocial::HitRowButton(const SocialRow& row, const VtPoint& p) const
{
    const bool ranking = m_pageKind == kRankingPage || m_pageKind == kDefencePage;
    const bool ownSwitch = ranking && row.user && row.user == SocialManager::GetInstance()->GetMyUser();
    if ((row.buttonA || ownSwitch) && VtRect::IsPointOnOrInside(row.buttonARect, p))
        return kHitA;
    if (row.buttonB && VtRect::IsPointOnOrInside(row.buttonBRect, p))
        return kHitB;
    const VtRect rankArea = VtRect::Make(row.buttonBRect.x - 360, row.buttonBRect.y, 340, row.buttonBRect.height);
    if (ranking && VtRect::IsPointOnOrInside(rankArea, p))
        return kHitRank;
    return 0;
}

void PopupSocial::PressRow(SocialRow* row, int hit)
{
    switch (m_pageKind) {
    case kSupportPage:
        if (row->user && hit == kHitA)
            RaiseAction(kChooseSupport, row);
        break;
    case kRankingPage:
    case kDefencePage:
        if (row->user)
            PressRankingRow(row, hit);
        break;
    case kInvitationPage:
        if (row->user && hit == kHitA && row->buttonA)
            RaiseAction(kInvite, row);
        break;
    case kPostPage:
        PressPostRow(row, hit);
        break;
    case kVersusPage:
        if (row->user)
            PressVsRow(row, hit);
        break;
    default:
        break;
    }
}

void PopupSocial::PressRankingRow(SocialRow* row, int hit)
{
    if (hit == kHitA) {
        if (row->user == SocialManager::GetInstance()->GetMyUser()) {
            RaiseAction(kPresentUsable, row);
            selectedRankRow = row;
        } else if (row->buttonA) {
            RaiseAction(kSendPresent, row);
        }
        PlaySound(kSoundClick);
    } else if (hit == kHitB) {
        RaiseAction(kOpenPresent, row);
        PlaySound(kSoundClick);
    } else if (hit == kHitRank) {
        RaiseAction(kOpenDetail, row);
    }
}

// A receive button goes off at once, so a second tap in the same frame does nothing.
void PopupSocial::PressPostRow(SocialRow* row, int hit)
{
    if (!row->user) {
        if (hit == kHitA && row->buttonA) {
            RaiseAction(kReceiveAllPosts, row);
            row->buttonA = false;
            m_postRow = row;
        }
        return;
    }
    if (hit == kHitA && row->buttonA) {
        RaiseAction(kSendPresent, row);
    } else if (hit == kHitB && row->buttonB) {
        RaiseAction(kReceivePost, row);
        row->buttonB = false;
    }
}

void PopupSocial::PressVsRow(SocialRow* row, int hit)
{
    const bool a = hit == kHitA && row->buttonA;
    const bool b = hit == kHitB && row->buttonB;
    if (a || b)
        PlaySound(kSoundClick);
    switch (row->vsState) {
    case 0:
        if (a)
            RaiseAction(kVsChallengePrompt, row);
        break;
    case 1:
        if (a)
            RaiseAction(kStartVs, row);
        break;
    case 2:
        if (a)
            RaiseAction(kVsGiveUpPrompt, row);
        else if (b)
            RaiseAction(kVsRemindPrompt, row);
        break;
    case 3:
        if (a)
            RaiseAction(kVsGiveUpPrompt, row);
        else if (b)
            RaiseAction(kVsChallengePrompt, row);
        break;
    default:
        break;
    }
}

SocialRow* PopupSocial::GetActionRow(Action action) const
{
    switch (action) {
    case kSendPresent:
    case kPresentUsable:
        return m_presentRow;
    case kInvite:
        return m_inviteRow;
    case kReceiveAllPosts:
    case kReceivePost:
        return m_postRow;
    case kOpenDetail:
        return m_detailRow;
    case kChooseSupport:
        return m_supportRow;
    case kStartVs:
    case kVsGiveUpPrompt:
    case kVsRemindPrompt:
    case kVsChallengePrompt:
        return m_vsRow;
    default:
        return nullptr;
    }
}
