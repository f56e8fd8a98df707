// The hub's page loader: the list area of each page, the rows the friend lists give pages
// 0 to 2 (the other pages ask the server), the scroller over them and the child-popup
// bookkeeping that goes with a page.

#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/Scroll.h"
#include "game/popups/defence/PopupDefenceRankUserDetail.h"
#include "game/social/hub/PopupSocial.h"
#include "game/social/popups/PopupRankUserDetail.h"

#include <algorithm>

namespace {

// Builds a page from scratch when the player switches to it. LoadPage clears the old rows, sets
// the page kind and the list area, fills in or requests the rows, and only then sizes the
// scroller, whose content height depends on them. The ranking pages finally scroll to the player's
// own row. Rows built here are handed to the sorting code, which assigns the final ranks. The rest
// watches over the child popups and closes a detail popup that has finished.
constexpr int kRowFrame = 12;
constexpr int kEmptyRowFrame = 69;
constexpr double kRowGap = 5.0;
// The lowest ten bits; a clear mask below this number still shows the placeholder friends.
constexpr uint64_t kPlaceholderMask = 1023;
constexpr int kInviteKind = 0;
constexpr int kPresentKind = 1;
constexpr double kContentWidth = 10.0;
constexpr double kFlingDecayPercent = 30.0;
constexpr int kOwnRowLimit = 5;
constexpr int kToastParam = 22;

SocialManager* SocialLayer()
{
    return SocialManager::GetInstance();
}

// Allocates the row with new and returns a bare pointer; the callers here put it into m_rows at
// once.
SocialRow* NewRow(SocialUser* user, int rank, bool buttonA, bool buttonB)
{
    auto* row = new SocialRow();
    row->user = user;
    row->rank = rank;
    row->buttonA = buttonA;
    row->buttonB = buttonB;
    return row;
}

// A friend the player cannot gift gets no present button; one the server does not know,
// one who refuses messages, or a player with gifts switched off gets no button at all.
void LimitRankingButtons(SocialRow* row, const SocialUser& user)
{
    // This function only takes buttons away, so whatever the caller withheld stays withheld.
    if (!user.m_bCanReceiveSoul)
        row->buttonA = false;
    if (!user.m_bServerData || SocialLayer()->IsMessageBlocked(&user) ||
        !UserDataManager::GetInstance()->IsGiftEnabled())
        row->buttonA = row->buttonB = false;
}

} // namespace

void PopupSocial::LoadPage(int kind)
{
    // The row builders append, so the rows of the previous page must be gone first.
    ClearRows();
    // Set before any rows are built, because the sorting and the content height both depend on the
    // page kind.
    m_pageKind = kind;
    const double cx = m_centre.x;
    const double cy = m_centre.y;
    // The support and defence pages have a lower list, 270 against 341, which leaves room for
    // their controls above it.
    if (kind == kSupportPage)
        m_listRect = VtRect::Make(cx - 300, cy - 100, 600, 270);
    else if (kind == kDefencePage)
        m_listRect = VtRect::Make(cx - 300, cy - 103, 600, 270);
    else
        m_listRect = VtRect::Make(cx - 300, cy - 175, 600, 341);
    // The track is 30 shorter than the list: 240 on the support and defence pages, 311 on the
    // others.
    m_scrollTrackLength = static_cast<float>(m_listRect.height - 30);
    switch (kind) {
    case kSupportPage:
        BuildSupportRows();
        break;
    case kRankingPage:
        BuildRankingRows();
        break;
    case kInvitationPage:
        BuildInvitationRows();
        break;
    case kPostPage:
        LoadPostPage();
        break;
    case kVersusPage:
        LoadVsPage();
        break;
    case kDefencePage:
        RequestDefenceRank();
        ShowAttendanceReward();
        RequestLastWeekRank();
        break;
    default:
        break;
    }
    // Needs the finished rows for the content height, and has to run before ScrollToOwnRow, which
    // reads the content size back.
    SetUpScroller();
    if (kind == kRankingPage || kind == kDefencePage)
        ScrollToOwnRow();
    m_reenableCloseAfterMessage = false;
}

void PopupSocial::BuildSupportRows()
{
    SocialManager* social = SocialLayer();
    const bool placeholdersShown = UserDataManager::GetInstance()->GetWorldClearBits(0) < kPlaceholderMask;
    std::vector<SocialUser*> users;
    for (int i = 0; i < social->GetFriendCount(); ++i) {
        SocialUser* user = social->GetFriend(i);
        // Empty entries are dropped, and so are placeholders once the first world's mask has
        // reached 1023.
        if (user && (user->m_byPlaceholder == 0 || placeholdersShown))
            users.push_back(user);
    }
    // Entries of the third list are taken without a check, so a row may have no user; the cooldown
    // lookup below therefore tests for one.
    for (int i = 0; i < social->GetThirdListCount(); ++i)
        users.push_back(social->GetThirdListUser(i));
    int rank = 0;
    for (SocialUser* user : users) {
        // This number is provisional: SortSupportRows renumbers each row that has a user.
        SocialRow* row = NewRow(user, ++rank, true, true);
        if (user)
            row->supportUntil = static_cast<int64_t>(UserDataManager::GetInstance()->FindSupportCooldown(user->m_llId));
        m_rows.push_back(row);
    }
    SortSupportRows();
}

void PopupSocial::BuildRankingRows()
{
    m_openingPending = false;
    SocialManager* social = SocialLayer();
    for (int i = 0; i < social->GetFriendCount(); ++i) {
        SocialUser* user = social->GetFriend(i);
        // Placeholder friends never take part in the ranking, unlike on the support page.
        if (!user || user->m_byPlaceholder != 0)
            continue;
        // buttonA is the present button and appears only if a present can be sent now. buttonB is
        // given to friends but not to users of the third list. The rank stays 0 until SortRows.
        SocialRow* row = NewRow(user, 0, social->CanSendMessage(user, kPresentKind), true);
        LimitRankingButtons(row, *user);
        m_rows.push_back(row);
    }
    for (int i = 0; i < social->GetThirdListCount(); ++i) {
        SocialUser* user = social->GetThirdListUser(i);
        if (!user)
            continue;
        SocialRow* row = NewRow(user, 0, social->CanSendMessage(user, kPresentKind), false);
        LimitRankingButtons(row, *user);
        m_rows.push_back(row);
    }
    // The player's own row skips LimitRankingButtons, which is meant for other users, and its
    // first button depends only on the player's own flag.
    if (SocialUser* me = social->GetMyUser())
        m_rows.push_back(NewRow(me, 0, me->m_bCanReceiveSoul != 0, false));
    SortRows();
    ShowAttendanceReward();
    RequestLastWeekRank();
    RequestCrossPromotion();
}

void PopupSocial::BuildInvitationRows()
{
    SocialManager* social = SocialLayer();
    for (int i = 0; i < social->GetNonPlayingFriendCount(); ++i) {
        SocialUser* user = social->GetNonPlayingFriend(i);
        if (!user)
            continue;
        // The network user is tested first, so the device check runs only for a user who has one.
        // Those who cannot be reached are still listed, but without a button.
        const bool reachable = user->m_pNetworkUser && social->IsSupportedDevice(user);
        m_rows.push_back(NewRow(user, 0, reachable && social->CanSendMessage(user, kInviteKind), false));
    }
    // An empty list gets one row without a user, so the page has something to draw.
    if (m_rows.empty())
        m_rows.push_back(NewRow(nullptr, 0, false, false));
    if (UserDataManager::GetInstance()->GetPopupInviteReward())
        ShowInviteRewardPopup();
}

double PopupSocial::ContentHeight() const
{
    const double rowHeight = PanelFrame(kRowFrame).height;
    const double emptyHeight = PanelFrame(kEmptyRowFrame).height;
    double height = 0.0;
    // One gap is counted for each row, including the last, and rows without a user count with
    // their own frame's height.
    for (const SocialRow* row : m_rows)
        height += (row->user ? rowHeight : emptyHeight) + kRowGap;
    // Invitations stand two to a line, so the sum is halved, and an odd last row gets extra
    // height. Five rows 60 high give 5 * 65 / 2 + 60 = 222.5.
    if (m_pageKind == kInvitationPage) {
        height /= 2;
        if (m_rows.size() % 2 == 1)
            height += rowHeight;
    }
    return height;
}

void PopupSocial::SetUpScroller()
{
    if (!m_scroll)
        return;
    // The scroller's area ends short of the list's right edge: a list 600 wide leaves 557 on the
    // support and ranking pages and 490 on the others.
    const double cut = m_pageKind == kSupportPage || m_pageKind == kRankingPage ? 43 : 110;
    m_scroll->Init(m_listRect.x, m_listRect.y, m_listRect.width - cut, m_listRect.height, kContentWidth,
                   ContentHeight(), kFlingDecayPercent, true);
}

// A player far down the list sees their own row as the third one.
void PopupSocial::ScrollToOwnRow()
{
    const SocialUser* me = SocialLayer()->GetMyUser();
    if (!me || !m_scroll)
        return;
    const auto own = std::find_if(m_rows.begin(), m_rows.end(), [me](const SocialRow* row) { return row->user == me; });
    const long index = own - m_rows.begin();
    // The index counts the header too. A missing own row or one among the first six leaves the
    // list at its top.
    if (own == m_rows.end() || index <= kOwnRowLimit)
        return;
    const double step = PanelFrame(kRowFrame).height + kRowGap;
    const double end = m_scroll->GetContentSize().y - m_listRect.height;
    // With index 10 the list moves by 8 rows, so two rows stay above the player's own. The minimum
    // stops at the end of the content, where the own row then appears further down.
    m_scroll->SetOffset(0, std::min((index - 2) * step, end));
}

// A finished detail is closed only after the rank popups have been served, so their handler still
// finds its handle in that call.
void PopupSocial::UpdateChildPopups()
{
    ServeInviteConfirm();
    TakeNetworkAnswer();
    ServeShopPrompt();
    ServePresentPopup();
    ServeVsPopups();
    ServeNoticePopups();
    ServeMessageBox();
    ServeRankPopups();
    CloseFinishedDetail();
    ServeDefencePopups();
}

void PopupSocial::ShowPendingToast()
{
    // The member holds a text key, not the text itself; it is cleared after use so that the toast
    // appears once.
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
    // The cast is tried only for the matching kind, so at most one of the two pointers is set. A
    // null pointer does not end the detail by itself.
    const auto* defence = m_detailKind == kPopupDefenceRankUserDetail
                              ? popups->FindPopupAs<PopupDefenceRankUserDetail>(m_detailHandle, m_detailKind)
                              : nullptr;
    const auto* rank = m_detailKind == kPopupRankUserDetail
                           ? popups->FindPopupAs<PopupRankUserDetail>(m_detailHandle, m_detailKind)
                           : nullptr;
    // The detail stays while its popup exists and the type that applies still reports itself as
    // running or open. A detail of another kind stays as long as its popup can be found.
    if (detail && (!defence || defence->IsRunning()) && (!rank || rank->IsOpen()))
        return;
    popups->ClosePopup(m_detailHandle);
    // Handle, kind and row are reset together, so later code does not act on a detail that is
    // gone.
    m_detailHandle = -1;
    m_detailKind = -1;
    m_detailRow = nullptr;
}
