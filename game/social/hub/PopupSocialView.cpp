// The hub's drawing, touches and child popups. Drawing: the dim and the opening pulse, the
// tab strip, the shown page (the pages draw their own panels), the clipped list whose rows
// lay out their button rectangles while drawn, the scroll thumb, the back and close buttons,
// the effects and the tutorial guides. Touches: the scroller and the close button first,
// then the back button, the scroll thumb, the defence page's buttons, the tabs and the
// support slots on a touch-down, the thumb drag on a move, and a tap on a row button on the
// release. A tap only raises an action; the next update serves it. Child popups: their
// answers, the message boxes and the closers.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/input/VtTouch.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/Scroll.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/defence/PopupDefenceRankUserDetail.h"
#include "game/social/hub/PopupSocial.h"
#include "game/social/hub/SocialChildPopups.h"
#include "game/social/hub/SocialDefencePage.h"
#include "game/social/hub/SocialErrands.h"
#include "game/social/hub/SocialFriendsPage.h"
#include "game/social/hub/SocialPostPage.h"
#include "game/social/hub/SocialPresentsPage.h"
#include "game/social/hub/SocialRewardEffects.h"
#include "game/social/hub/SocialRowPainter.h"
#include "game/social/hub/SocialTab.h"
#include "game/social/hub/SocialVsPage.h"
#include "game/social/popups/PopupRankUserDetail.h"

#include <algorithm>

#include <cmath>

namespace {

constexpr double kDimAlpha = 0.6;
// The id of the message box's second button; kSheetCloseFrame has the same number but is a picture
// frame, so changing one must not change the other.
constexpr int kCloseBoxButton = 104;
// The once-flag that ServeMessageBox saves when the versus notice is confirmed with its check box
// ticked.
constexpr int kVsNoticeFlag = 1;
constexpr double kPulseAmplitude = 0.08;
// Tab pictures by page kind: the active one, the inactive one follows it.
constexpr int kTabPictures[6] = {2, 97, 4, 6, 51, 95};
constexpr double kInactiveTabDrop = 4.0;
constexpr int kPostBadgeSymbol = 141;
constexpr int kVsNewMark = 111;
constexpr int kThumb = 10;
constexpr int kSupportBack = 127;
constexpr int kSheetCloseFrame = 104;
constexpr int kGuideCategory = 12;
constexpr int kListGuide = 9;
constexpr int kBackGuide = 10;
constexpr int kFlip = SpriteDataManager::kFlipNone;
constexpr double kTapSlop = 15.0;
// The hit codes must stay non-zero, because HitRowButton returns 0 for "no button" and TapRow
// tests for that.
constexpr int kHitA = 'A';
constexpr int kHitB = 'B';
constexpr int kHitRank = 'C';

// Both the tutorial category and the step must match; a matching step number under another
// category does not count.
bool IsGuideActive(int step)
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    return tutorial->GetCategory() == kGuideCategory && tutorial->IsStepActive(step);
}

// The first touch slot in the state, when it is slot 0.
bool FirstSlotIn(int state, VtPoint* at)
{
    // Slots with another index are passed over, so a second finger neither taps nor drags. When
    // slot 0 is not in this state the result is false and *at stays as it was.
    for (VtTouch_FindFirst(state); !VtTouch_IsEnd(); VtTouch_FindNext()) {
        if (VtTouch_GetIndex() == 0) {
            *at = VtTouch_GetPosition(0);
            return true;
        }
    }
    return false;
}

} // namespace

// Without a panel sprite this draws nothing, so callers need no check of their own. The elapsed
// time picks the moment of the animation.
void PopupSocial::DrawPanel(int animation, double x, double y, double elapsed)
{
    if (m_panelSprite)
        m_panelSprite->DrawAnimation(animation, elapsed, 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, kFlip);
}

// The order is the stacking order: inactive tabs lie under the page and the active one over it.
// The dim comes before the opening scale, so it does not pulse with the popup.
void PopupSocial::OnDraw()
{
    if (m_background)
        DimScreen(kDimAlpha);
    const bool pulsing = PushOpeningScale(kPulseAmplitude);
    DrawTabs(false);
    DrawPage();
    DrawScrollThumb();
    DrawTabs(true);
    DrawBackButton();
    DrawCloseButton();
    DrawSoulCost();
    m_rewards->Draw();
    DrawTutorialGuide();
    // The pop must match the scale pushed above, so it happens just when PushOpeningScale reported
    // true; an unmatched pop would upset the graphics state of whatever is drawn next.
    if (pulsing)
        Vtgraphic_State_Pop();
}

// A page kind without a case, such as none chosen yet, draws no page, while OnDraw still draws the
// rest of the hub.
void PopupSocial::DrawPage()
{
    switch (m_pageKind) {
    case kSupportPage:
        DrawSupportPage();
        break;
    case kRankingPage:
        DrawRankingPage();
        break;
    case kInvitationPage:
        DrawInvitePage();
        break;
    case kPostPage:
        DrawPostPage();
        break;
    case kVersusPage:
        DrawVsPage();
        break;
    case kDefencePage:
        DrawDefencePage();
        break;
    default:
        break;
    }
}

// The page drawers hand over to helper objects without a null check, so the helpers must exist
// before the first draw.
void PopupSocial::DrawSupportPage()
{
    m_friends->DrawSupportPage();
}

void PopupSocial::DrawRankingPage()
{
    m_friends->DrawRankingPage();
}

void PopupSocial::DrawInvitePage()
{
    m_presents->Draw();
}

void PopupSocial::DrawPostPage()
{
    m_post->Draw();
}

void PopupSocial::DrawVsPage()
{
    m_vs->Draw();
}

void PopupSocial::DrawDefencePage()
{
    m_defence->Draw();
}

// OnDraw calls this on whichever page is shown, so any decision whether to show the cost lies with
// the helper.
void PopupSocial::DrawSoulCost()
{
    m_vs->DrawSoulCost();
}

void PopupSocial::DrawSupportSlotFlash()
{
    m_friends->DrawSupportSlotFlash();
}

void PopupSocial::DrawInviteGrid(float x, float y0)
{
    m_painter->DrawInviteGrid(x, y0);
}

void PopupSocial::DrawAvatar(SocialRow* row, float x, float y)
{
    m_painter->DrawAvatar(row, x, y);
}

void PopupSocial::DrawArmyBadges(float x, float y, SocialRow* row)
{
    m_painter->DrawArmyBadges(x, y, row);
}

// One pass of two: false draws the tabs that are not shown, true draws the tab of the shown page.
// The invite pointer goes with the second pass so that it lies over both.
void PopupSocial::DrawTabs(bool activePass)
{
    for (const SocialTab* tab : m_tabs) {
        if ((tab->kind == m_pageKind) == activePass)
            DrawTab(*tab, activePass);
    }
    if (activePass)
        m_presents->DrawInvitePointer();
}

void PopupSocial::DrawTab(const SocialTab& tab, bool activePass)
{
    // The kind indexes kTabPictures, so anything outside 0 to kDefencePage has to leave before the
    // lookup; a new page kind needs an entry in that table too.
    if (tab.kind < 0 || tab.kind > kDefencePage)
        return;
    const double tx = tab.rect.x + tab.rect.width / 2;
    const double ty = tab.rect.y + tab.rect.height / 2;
    // Kind 1, for example, has 97 in the table: it is drawn with animation 97 when active and with
    // 98, four points lower, when inactive.
    const int base = kTabPictures[tab.kind];
    if (activePass)
        DrawPanel(base, tx, ty);
    else
        DrawPanel(base + 1, tx, ty + kInactiveTabDrop);
    // The count badge belongs to the post tab while another page is shown; opening the post page
    // hides it, and so does a count of zero.
    const int posts = SocialManager::GetInstance()->GetPostCount();
    if (!activePass && tab.kind == kPostPage && posts > 0 && m_panelSprite) {
        m_panelSprite->DrawSymbol(kPostBadgeSymbol, tx + 65, ty - 10, 0.0, 0.0, 0.0, 1.0, kFlip);
        NumberFont::GetInstance()->DrawNumber(11, NumberFont::kAlignCentre, static_cast<float>(tx + 65),
                                              static_cast<float>(ty - 10), posts, NumberFont::kMiddle);
    }
    // Unlike the post badge, this mark does not depend on the pass, so it can also show on the
    // active tab. The running clock keeps it animated.
    if (tab.kind == kVersusPage && m_vs->HasNewMark())
        DrawPanel(kVsNewMark, tx - 30, ty - 20, TimeManager::Now());
}

// A row without a user uses the empty-row frame, so its height can differ from an ordinary row's;
// DrawList relies on this in mixed pitch.
double PopupSocial::RowHeight(const SocialRow* row) const
{
    return PanelFrame(row->user ? kRowFrame : kEmptyRowFrame).height;
}

// The y is the row's centre, and a row that just touches an edge still counts. With a list from
// 100 to 400 and a row 80 high, centres from 60 to 440 are inside.
bool PopupSocial::IsInsideList(double y, double height) const
{
    return y + height / 2 >= m_listRect.y && y - height / 2 <= m_listRect.y + m_listRect.height;
}

// Without a scroller the list counts as unscrolled, so drawing and hit testing need no separate
// case.
double PopupSocial::ListOffset() const
{
    return m_scroll ? m_scroll->GetOffset().y : 0.0;
}

// The state is pushed so that the clip can be undone; the caller has to pop it after drawing the
// list, or later drawing stays clipped.
void PopupSocial::PushListClip() const
{
    Vtgraphic_State_Push();
    Vtgraphic_ClipRect_Set(m_listRect.x, m_listRect.y, m_listRect.width, m_listRect.height);
}

// Fixed pitch gives every row the ordinary row's height; mixed pitch gives user-less rows
// their own. Rows outside the clip are skipped and cannot be pressed.
void PopupSocial::DrawList(bool mixedPitch, bool skipWithoutGame)
{
    const double rowHeight = PanelFrame(kRowFrame).height;
    // y is a row centre: half an ordinary row below the list's top edge, moved up by the scroll
    // offset.
    double y = m_listRect.y + rowHeight / 2 - ListOffset();
    double previousHeight = -1.0;
    for (SocialRow* row : m_rows) {
        // A skipped row takes no place: neither y nor previousHeight moves, so the next row closes
        // up.
        if (skipWithoutGame && row->user && row->user->m_nSeq <= 0)
            continue;
        const double height = mixedPitch ? RowHeight(row) : rowHeight;
        // Centres lie half of each neighbour's height apart plus the gap. In mixed pitch a row of
        // 100 followed by one of 40 moves y by 50 + 20 + gap; in fixed pitch it moves by the
        // ordinary height + gap. The negative previousHeight marks that no row has been placed
        // yet, so the first one does not move.
        if (previousHeight >= 0)
            y += mixedPitch ? previousHeight / 2 + height / 2 + kRowGap : rowHeight + kRowGap;
        previousHeight = height;
        // The flag is refreshed while drawing because DrawRow also lays out the button rectangles.
        // A row outside the list keeps old rectangles, and TapRow passes it over by this flag.
        row->visible = IsInsideList(y, height);
        if (row->visible)
            m_painter->DrawRow(static_cast<float>(m_centre.x), static_cast<float>(y), row);
    }
}

void PopupSocial::DrawScrollThumb()
{
    // The closed hub and the defence check have no thumb to show.
    if (m_mode == kClosed || m_mode == kDefenceCheck)
        return;
    DrawPanel(kThumb, m_scrollThumbRect.x + m_scrollThumbRect.width / 2 - 14,
              m_scrollThumbRect.y + m_scrollThumbRect.height / 2 - 10);
}

void PopupSocial::DrawBackButton()
{
    // A hub docked in the lobby shows no back button picture.
    if (m_dockedInLobby)
        return;
    if (m_pageKind == kSupportPage) {
        // The animation's first frame has its own offset from the drawing point. Taking it off
        // puts the picture's corner on m_backRect: with a frame offset of -20 and a rectangle at x
        // 100, it is drawn at 120 and its left edge lands on 100.
        const VtRect first = m_panelSprite ? m_panelSprite->GetAnimationFrameRect(kSupportBack, 0, 0) : VtRect();
        DrawPanel(kSupportBack, m_backRect.x - first.x, m_backRect.y - first.y);
        return;
    }
    if (SpriteDataManager* sheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetUi2))
        sheet->DrawFrame(kSheetCloseFrame, 0.0, m_backRect.x, m_backRect.y, 0.0, 0.0, 0.0, kFlip);
}

// The place is read from the button itself on each draw, so the picture stays on the area that
// takes the touch.
void PopupSocial::DrawCloseButton()
{
    if (!m_closeButton)
        return;
    const VtRect rect = m_closeButton->GetRect();
    if (SpriteDataManager* sheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetUi2))
        sheet->DrawFrame(kSheetCloseFrame, 0.0, rect.x, rect.y, 0.0, 0.0, 0.0, kFlip);
}

void PopupSocial::DrawTutorialGuide()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (tutorial->GetCategory() != kGuideCategory)
        return;
    // If both steps were active the list guide would win, in line with the touch side, where the
    // list guide is tested before the back button.
    if (tutorial->IsStepActive(kListGuide))
        tutorial->DrawStepIndex(kListGuide);
    else if (tutorial->IsStepActive(kBackGuide))
        tutorial->DrawStepIndex(kBackGuide);
}

// The text box is shifted one point up and left of the given box; a null text or a false show flag
// draws nothing.
void PopupSocial::DrawTitleText(VtRect box, int size, const char* text, bool show)
{
    if (!show || !text)
        return;
    StringManager::GetInstance()->DrawText(VtRect::Make(box.x - 1, box.y - 1, box.width, box.height), text, 1,
                                           VtGraphic_Color::Make(0.6, 1.0, 1.0), size, 0.0f, true);
}

void PopupSocial::DrawRow(float x, float y, SocialRow* row)
{
    m_painter->DrawRow(x, y, row);
}

const char* PopupSocial::FormatScore(int value)
{
    return m_painter->FormatScore(value);
}

bool PopupSocial::OnTouch()
{
    // While a request waits to be served or a battle is starting, the hub takes no touch at all,
    // not even for the scroller, so a second request cannot overwrite the first.
    if (m_requestCode != kRequestNone || m_vs->IsBattleStarting())
        return false;
    if (m_scroll)
        m_scroll->Touch();
    if (m_closeButton)
        m_closeButton->Touch();
    switch (VtTouch_GetLastState()) {
    case VtTouchState_Ended:
    case VtTouchState_Cancelled:
        // While the list guide is up, the touch-down is swallowed by TouchBegan and the release
        // completes the step here. It returns before TouchEnded so that the same release does not
        // also press a row.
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
    // Both ended and cancelled touches come here, so the state to search for is the one last
    // reported, not a fixed one.
    if (!FirstSlotIn(VtTouch_GetLastState(), &at))
        return;
    // The axes are tested apart, not as a distance: a move of 14 by 14 is still a tap, one of 16
    // by 0 is not.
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
    // Content no longer than the track is not scrolled by the thumb.
    const double content = m_scroll->GetContentSize().y;
    if (content <= m_scrollTrackLength)
        return;
    const double track = m_scrollTrackLength;
    // t is the finger's distance below the track's top, the track being centred on m_centre.y.
    // With a centre of 300, a track of 400, content of 1000 and a list 500 high, a finger at 200
    // gives t = 100, a span of 500 and an offset of 500 * 100 / 400 = 125.
    const double t = at.y - (m_centre.y - track / 2);
    // Content can be longer than the track and still fit the list; the floor of zero keeps the
    // span from turning negative.
    const double span = std::max(0.0, content - m_listRect.height);
    double offset = span * t / track;
    // A finger beyond either end of the track holds the list at its first or last position.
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
    // A touch-down by another finger is not an error: true lets OnTouch go on to the base class,
    // and the stored touch-down point stays.
    if (!FirstSlotIn(VtTouchState_Began, &p))
        return true;
    // Stored before any hit test, because TouchEnded compares the release with it whatever was
    // pressed.
    m_touchDownPoint = p;
    // The first area hit takes the touch, so the order of these tests decides between overlapping
    // areas, with the back button ahead of the others.
    if (VtRect::IsPointOnOrInside(m_backRect, p)) {
        if (IsGuideActive(kBackGuide))
            TutorialManager::GetInstance()->CompleteStep();
        SoundManager::GetInstance()->PlaySound(kSoundClick);
        // Nothing closes here; the code is just left for the update, and from now on OnTouch
        // refuses further touches until it is reset.
        m_requestCode = kRequestClose;
        return true;
    }
    if (VtRect::IsPointOnOrInside(m_scrollThumbRect, p)) {
        // The flag lets TouchMoved scroll the list; a later release clears it.
        m_dragStarted = true;
        return true;
    }
    // A press that hits nothing on the defence page returns false and falls through to the tabs,
    // which stay usable there.
    if (m_pageKind == kDefencePage && m_defence->Press(p))
        return true;
    if (HitTab(p) != kNoTab) {
        PressTab(p);
        return true;
    }
    if (m_pageKind == kSupportPage)
        m_friends->PressSupportSlot(p);
    return true;
}

// One page change waits for the next update; a tap on the shown page only sounds.
void PopupSocial::PressTab(const VtPoint& p)
{
    const int kind = HitTab(p);
    SoundManager::GetInstance()->PlaySound(kSoundClick);
    // A tap while another change is waiting is dropped, so the first tab tapped wins.
    if (m_pendingPageKind == kNoPage && kind < kNoTab && kind != m_pageKind)
        m_pendingPageKind = kind;
}

// Tabs are tried in the order of m_tabs and their edges count as inside, so the earlier tab wins
// on a shared edge.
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
    // The index is just an early way out for taps below the last row; the row itself is found by
    // its button rectangles. With a pitch of 100, an offset of 250 and a tap 80 below the list's
    // top, it is 330 / 100 = 3, so the tap goes on if there are at least four rows.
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
    // The user is tested for null first, so a row without a user can never match a missing own
    // user.
    const bool ownSwitch = ranking && row.user && row.user == SocialManager::GetInstance()->GetMyUser();
    if ((row.buttonA || ownSwitch) && VtRect::IsPointOnOrInside(row.buttonARect, p))
        return kHitA;
    if (row.buttonB && VtRect::IsPointOnOrInside(row.buttonBRect, p))
        return kHitB;
    // The rank area is tested last and does not need button B to be on; its rectangle merely
    // serves as the anchor.
    if (ranking && VtRect::IsPointOnOrInside(GetRankArea(row), p))
        return kHitRank;
    return 0;
}

// The area is 340 wide and ends 20 short of button B: with the button at x 500 it runs from 140 to
// 480.
VtRect PopupSocial::GetRankArea(const SocialRow& row)
{
    return VtRect::Make(row.buttonBRect.x - 360, row.buttonBRect.y, 340, row.buttonBRect.height);
}

// The same hit code means something different on each page. Except on the post page, a row without
// a user is ignored; there it stands for "receive all", so PressPostRow decides for itself.
void PopupSocial::PressRow(SocialRow* row, int hit)
{
    switch (m_pageKind) {
    case kSupportPage:
        // No test of buttonA is needed here: off the ranking pages HitRowButton reports this hit
        // just when that button is on.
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
        // The own row may arrive with buttonA off, since HitRowButton lets its switch through
        // either way; another user's row needs the button on before a present is sent.
        if (row->user == SocialManager::GetInstance()->GetMyUser()) {
            RaiseAction(kPresentUsable, row);
            selectedRankRow = row;
        } else if (row->buttonA) {
            RaiseAction(kSendPresent, row);
        }
        SoundManager::GetInstance()->PlaySound(kSoundClick);
    } else if (hit == kHitB) {
        RaiseAction(kOpenPresent, row);
        SoundManager::GetInstance()->PlaySound(kSoundClick);
    } else if (hit == kHitRank) {
        RaiseAction(kOpenDetail, row);
    }
}

// A receive button goes off at once, so a second tap in the same frame does nothing.
void PopupSocial::PressPostRow(SocialRow* row, int hit)
{
    // The row without a user is the "receive all" row and has a single button.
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
    // A press counts only if the button is on, and the sound follows the press, not the action:
    // button B in state 0 or 1 sounds but raises nothing.
    const bool a = hit == kHitA && row->buttonA;
    const bool b = hit == kHitB && row->buttonB;
    if (a || b)
        SoundManager::GetInstance()->PlaySound(kSoundClick);
    // The state decides what the buttons mean. Button B, for example, raises the remind prompt in
    // state 2 and the challenge prompt in state 3, while button A gives up in both.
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

// The answers of the message boxes and child popups send the feature requests; every one
// that ended is closed and forgotten.
void PopupSocial::UpdateChildPopups()
{
    m_presents->ServeInviteConfirm();
    m_presents->TakeNetworkAnswer();
    ServeShopPrompt();
    m_presents->ServePresentPopup();
    m_vs->ServePopups();
    m_errands->ServePopups();
    m_presents->CloseInviteNotice();
    m_presents->CloseEndedDormantReward();
    ServeMessageBox();
    m_defence->CloseAnsweredRankMessage();
    m_errands->CloseEndedAttendance();
    CloseFinishedDetail();
    m_defence->ServePopups();
}

// A single text can wait here. It is cleared once shown, so the toast opens once and not on each
// call.
void PopupSocial::ShowPendingToast()
{
    if (!m_toastText)
        return;
    PopupManager::GetInstance()->OpenPopup(kPopupAutoText, kToastParam,
                                           TextScript::GetInstance()->GetText(m_toastText));
    m_toastText = nullptr;
}

// A detail is over when its popup went, or once it stopped running (defence) or open (rank).
void PopupSocial::CloseFinishedDetail()
{
    if (m_detailHandle == -1)
        return;
    PopupManager* popups = PopupManager::GetInstance();
    PopupBase* detail = popups->FindPopup(m_detailHandle);
    // The typed lookup is made just for the matching kind, so at most one of the two pointers is
    // set; a null one puts no condition on closing below.
    const auto* defence = m_detailKind == kPopupDefenceRankUserDetail
                              ? popups->FindPopupAs<PopupDefenceRankUserDetail>(m_detailHandle, m_detailKind)
                              : nullptr;
    const auto* rank = m_detailKind == kPopupRankUserDetail
                           ? popups->FindPopupAs<PopupRankUserDetail>(m_detailHandle, m_detailKind)
                           : nullptr;
    // The detail stays while its popup is found and its own kind still reports it alive. With any
    // other kind, being found is enough.
    if (detail && (!defence || defence->IsRunning()) && (!rank || rank->IsOpen()))
        return;
    CloseDetail();
    // CloseDetail resets the handle's popup and the kind but not the row, so the row is forgotten
    // here.
    m_detailRow = nullptr;
}

// Queued texts follow one per OK; a failed post list closes the hub.
void PopupSocial::ServeMessageBox()
{
    if (!SocialChildPopups::IsOk(m_messageHandle))
        return;
    UserDataManager* player = UserDataManager::GetInstance();
    // The check box has to be read before the box is closed, as the question is asked by its
    // handle. Saving at once keeps the player's choice.
    if (Popups()->IsChecked(m_messageHandle) && m_vs->IsNoticeShown()) {
        player->SetOnceFlag(kVsNoticeFlag, true);
        player->Save();
    }
    // The answered box goes first, so that the next queued text does not meet the old one.
    SocialChildPopups::Close(&m_messageHandle);
    m_errands->ShowNextMessage();
    if (m_reenableCloseAfterMessage && m_closeButton)
        m_closeButton->ForceClick();
}

// OK of the shop prompt sends the player to the shop.
void PopupSocial::ServeShopPrompt()
{
    if (m_shopPromptHandle == -1)
        return;
    PopupManager* popups = Popups();
    // Both answers are read before CloseShopPrompt gives up the handle. With neither button
    // clicked the prompt stays open and is asked again on the next call.
    const bool toShop = popups->IsButtonClicked(m_shopPromptHandle, kMessageButton);
    if (!toShop && !popups->IsButtonClicked(m_shopPromptHandle, kCloseBoxButton))
        return;
    CloseShopPrompt();
    if (toShop)
        m_requestCode = kRequestShop;
}

void PopupSocial::ShowShopPrompt(const char* text)
{
    CloseShopPrompt();
    OpenMessageBox(&m_shopPromptHandle, text, true);
}

// The handle is read and written: it must hold -1 or a box opened earlier, which is closed first,
// so each handle has one box at a time. A null text opens an empty box.
void PopupSocial::OpenMessageBox(int* handle, const char* text, bool withClose)
{
    if (*handle != -1)
        Popups()->ClosePopup(*handle);
    *handle = Popups()->OpenPopup(kPopupMessageBox, kBannerParam, text ? text : "");
    Popups()->AddButton(*handle, kMessageButton);
    if (withClose)
        Popups()->AddButton(*handle, kCloseBoxButton);
}

// No handle is kept, so nothing here can close the toast or ask about it later.
void PopupSocial::ShowToast(const std::string& text, int param)
{
    Popups()->OpenPopup(kPopupAutoText, param, text.c_str());
}

// The child popups' message boxes and closers.
void PopupSocial::ShowRankMessage(const char* text)
{
    m_defence->ShowRankMessage(text);
}

void PopupSocial::AskBattleInvite()
{
    m_vs->AskBattleInvite();
}

// The kind is reset together with the popup, so CloseFinishedDetail does not judge a later popup
// by the old kind.
void PopupSocial::CloseDetail()
{
    SocialChildPopups::Close(&m_detailHandle);
    m_detailKind = -1;
}

void PopupSocial::CloseShopPrompt()
{
    SocialChildPopups::Close(&m_shopPromptHandle);
}

// This and the closers below pass the call to the helper that also serves the popup in
// UpdateChildPopups, so the hub keeps no handle of its own for them.
void PopupSocial::CloseVsChallenge()
{
    m_vs->CloseChallenge();
}

void PopupSocial::CloseVsRequest()
{
    m_vs->CloseRequest();
}

void PopupSocial::CloseVsRemind()
{
    m_vs->CloseRemind();
}

void PopupSocial::CloseVsGiveUp()
{
    m_vs->CloseGiveUp();
}

void PopupSocial::CloseInviteReward()
{
    m_errands->CloseInviteReward();
}

void PopupSocial::CloseLastWeekRank()
{
    m_errands->CloseLastWeekRank();
}

void PopupSocial::CloseRankMessage()
{
    m_defence->CloseRankMessage();
}

void PopupSocial::CloseAttendance()
{
    m_errands->CloseAttendance();
}

void PopupSocial::CloseLevelSkip()
{
    m_defence->CloseLevelSkip();
}
