// The hub's life: construction, Init, the views and tabs, the per-frame update order, the
// pages it loads, the rows it owns, the actions it serves, closing; and the entries of the
// pages' steps it hands over.

#include "game/social/hub/PopupSocial.h"

#include "engine/platform/device/VtDevice.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/managers/SocialManager.h"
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
#include "game/foundation/ui/Scroll.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/defence/PopupDefenceRankUserDetail.h"
#include "game/social/hub/SocialChildPopups.h"
#include "game/social/hub/SocialDefencePage.h"
#include "game/social/hub/SocialErrands.h"
#include "game/social/hub/SocialFriendChain.h"
#include "game/social/hub/SocialFriendsPage.h"
#include "game/social/hub/SocialPendingRequest.h"
#include "game/social/hub/SocialPostPage.h"
#include "game/social/hub/SocialPresentsPage.h"
#include "game/social/hub/SocialRewardEffects.h"
#include "game/social/hub/SocialRowPainter.h"
#include "game/social/hub/SocialTab.h"
#include "game/social/hub/SocialVsPage.h"
#include "game/social/popups/PopupRankUserDetail.h"
#include "game/units/UnitSoulEffect.h"

#include <algorithm>

#include <cstring>

double rankRefreshTime = 0.0;
SocialRow* selectedRankRow = nullptr;

namespace {

constexpr int kPanelFrame = 1;
constexpr int kPanelBackFrame = 0;
constexpr int kBackFrame = 127;
constexpr int kCloseMarkFrame = 104;
constexpr double kCentreDrop = 35.0;
constexpr double kLeastMargin = 40.0;
constexpr double kBottomGap = 5.0;
constexpr int kEmptyScoreParam = 20;
constexpr double kContentWidth = 10.0;
constexpr double kFlingDecayPercent = 30.0;
// An own row at index 0 to 5 needs no scrolling; see ScrollToOwnRow.
constexpr int kOwnRowLimit = 5;
// Marks the header row SortRows puts first. SortRows numbers players from 1, so the two cannot be
// confused.
constexpr int kHeaderRank = -2;
constexpr float kOpeningFromDegrees = -90.0f;
constexpr float kOpeningToDegrees = 180.0f;
constexpr float kOpeningSeconds = 0.2f;
constexpr int kOpeningEasing = 7;
constexpr double kScrollBarPause = 0.25;
constexpr double kThumbX = 262.0;
constexpr double kThumbWidth = 60.0;
constexpr double kThumbHeight = 50.0;

// Clears the list after the deletes, so no freed pointer stays behind and a second call does
// nothing.
template <class T> void DeleteAll(std::vector<T*>* items)
{
    for (T* item : *items)
        delete item;
    items->clear();
}

// Higher scores first; among equals the player's own picked row leads. A row never goes
// before itself.
template <class Score> bool ScoreGoesFirst(const SocialRow* a, const SocialRow* b, Score score)
{
    // std::stable_sort needs a strict ordering. Without this test the picked row compared with
    // itself would reach the last line and answer true.
    if (a == b)
        return false;
    if (score(a) != score(b))
        return score(a) > score(b);
    return a == selectedRankRow;
}

bool CompareByInfinityScore(const SocialRow* a, const SocialRow* b)
{
    // Rows without a user count as score 0, so they sink below everyone who has scored.
    return ScoreGoesFirst(a, b, [](const SocialRow* row) { return row->user ? row->user->m_nInfinityScore : 0; });
}

bool CompareByDefenceScore(const SocialRow* a, const SocialRow* b)
{
    return ScoreGoesFirst(a, b, [](const SocialRow* row) { return row->defenceScore; });
}

} // namespace

// The parts receive a reference to a hub whose scroller, sheets and reward effects are still null,
// because the body creates those. A part's constructor must therefore only keep the reference and
// not use them.
PopupSocial::PopupSocial()
    : m_painter(std::make_unique<SocialRowPainter>(*this)), m_errands(std::make_unique<SocialErrands>(*this)),
      m_defence(std::make_unique<SocialDefencePage>(*this)), m_friendChain(std::make_unique<SocialFriendChain>(*this)),
      m_friends(std::make_unique<SocialFriendsPage>(*this)), m_presents(std::make_unique<SocialPresentsPage>(*this)),
      m_post(std::make_unique<SocialPostPage>(*this)), m_vs(std::make_unique<SocialVsPage>(*this))
{
    m_scroll = new Scroll();
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_panelSprite = atlas->Get(kSheetKakao);
    m_portraitSprite = atlas->Get(kSheetPetFace);
    m_rewards = std::make_unique<SocialRewardEffects>(m_centre, atlas->Get(kSheetBlueLeaf));
    SocialManager::GetInstance()->RefreshSelectedFriends();
    selectedRankRow = nullptr;
    ResendPurchaseResult();
    SetMode(kClosed);
}

PopupSocial::~PopupSocial()
{
    // The owned pages are destroyed only after this body, so OnClose can still call them to
    // release their rows. A virtual call made here runs this class's version.
    OnClose();
    selectedRankRow = nullptr;
}

bool PopupSocial::Init(int param, const char* text)
{
    PopupWindow::Init(param, text);
    m_frameShown = false;
    m_screenRect = VtDevice_GetScreenRect();
    m_centre = VtPoint::Make(m_screenRect.width / 2, m_screenRect.height / 2 + kCentreDrop);
    const double panelHeight = PanelFrame(kPanelFrame).height;
    // Too little room around the panel moves it to 5 units from the screen's far edge. With a
    // screen 640 high and a panel of 500, (640 - 535) / 2 = 52.5 keeps the centre at 355; a panel
    // of 540 gives 32.5, below 40, so the centre becomes 640 - 270 - 5 = 365.
    if ((m_screenRect.height - (panelHeight + kCentreDrop)) / 2 < kLeastMargin)
        m_centre.y = m_screenRect.height - panelHeight / 2 - kBottomGap;
    RequestDefenceReward(true);
    SocialManager::GetInstance()->StartProfileImageDownload(false);
    OnedayMissionProcess::GetInstance()->SetCoopFlag(false);
    return true;
}

// Answers a default rect once OnClose has dropped the sheet, so layout code needs no null test of
// its own. The frame is cut to a byte, so numbers above 255 would wrap.
VtRect PopupSocial::PanelFrame(int frame) const
{
    return m_panelSprite ? m_panelSprite->GetFrameRect(static_cast<uint8_t>(frame)) : VtRect();
}

// Tears the old panel down before building the new one. Emptying the tabs matters: AddTab loads a
// page only when its tab is the first, so each view starts by loading its own page. The rows of
// the old page stay in m_rows until the next LoadPage or OnClose clears them.
void PopupSocial::SetMode(int mode)
{
    delete m_closeButton;
    m_closeButton = nullptr;
    DeleteAll(&m_tabs);
    m_mode = mode;
    m_pageKind = kNoPage;
    m_background = false;
    switch (mode) {
    case kDefenceCheck:
        // Only queues the check; ServePendingAction decides in the next update whether the mode is
        // open to the player.
        m_pendingAction = 1;
        break;
    case kFriends:
        if (!SocialDefencePage::IsUnlocked()) {
            ShowAsPanel(kRankingPage);
        } else {
            // Added first, the defence tab is the one whose page loads; the ranking tab after it
            // only waits to be pressed. While defence is locked, ranking is the first tab and
            // loads at once.
            AddTab(kDefencePage);
            ShowAsPanel(kRankingPage);
        }
        break;
    case kVersus:
        ShowAsPanel(kVersusPage);
        break;
    case kDailyMissions:
        // This view has no tab or panel of its own. CheckClose ends it when no popup is left open.
        Popups()->OpenPopup(kPopupDailyMission, kBannerParam, "");
        break;
    case kPosts:
        ShowAsPanel(kPostPage);
        break;
    case kInvitations:
        ShowAsPanel(kInvitationPage);
        break;
    default:
        break;
    }
}

// Adds the tab, then dims the screen, plays the opening and puts up the close button.
void PopupSocial::ShowAsPanel(int tabKind)
{
    AddTab(tabKind);
    m_background = true;
    m_openingPending = true;
    CreateCloseButton();
}

// Replaces any earlier button and places the new one at the panel's upper right corner. With the
// centre at (480, 355), a panel of 600 by 500 and a mark of 40 by 40, it is created at x = 480 +
// 300 - 40 = 740 and y = 355 - 250 - 20 + 10 = 95.
void PopupSocial::CreateCloseButton()
{
    const VtRect panel = PanelFrame(kPanelFrame);
    const SpriteDataManager* sheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetUi2);
    const VtRect mark = sheet ? sheet->GetFrameRect(kCloseMarkFrame) : VtRect();
    delete m_closeButton;
    m_closeButton = new ButtonObject();
    m_closeButton->Create(m_centre.x + panel.width / 2 - mark.width,
                          m_centre.y - panel.height / 2 - mark.height / 2 + 10, mark.width, mark.height, true);
}

void PopupSocial::AddTab(int kind)
{
    const bool present =
        std::any_of(m_tabs.begin(), m_tabs.end(), [kind](const SocialTab* tab) { return tab->kind == kind; });
    if (present)
        return;
    // Must run before LayoutBackRect below, which measures from the right edge of the list rect
    // that LoadPage sets.
    if (m_tabs.empty())
        LoadPage(kind);
    auto* tab = new SocialTab();
    tab->kind = kind;
    // The tab is not in the list yet, so the size is its own index: the third tab starts at centre
    // x - 300 + 2 * 119 = centre x - 62.
    tab->rect = VtRect::Make(m_centre.x - 300 + kTabWidth * static_cast<double>(m_tabs.size()), m_centre.y - 230,
                             kTabWidth, kTabHeight);
    m_tabs.push_back(tab);
    // Docked, the back button keeps the off-screen box DockInLobby gave it; a new layout would
    // bring it back.
    if (!m_dockedInLobby)
        LayoutBackRect(kind);
    if (kind == kInvitationPage)
        m_presents->AddTab(tab->rect);
    else if (kind == kVersusPage)
        m_vs->AddTab();
    else if (kind == kDefencePage)
        m_defence->Layout();
}

// Works from the kind of the tab being added, not from the page shown, so the last tab added
// decides the place.
void PopupSocial::LayoutBackRect(int kind)
{
    const double panelBackHeight = PanelFrame(kPanelBackFrame).height;
    if (kind == kSupportPage) {
        const VtRect back = m_panelSprite ? m_panelSprite->GetFrameRect(kBackFrame) : VtRect();
        m_backRect =
            VtRect::Make(ListRight() - back.width - 10, m_centre.y - panelBackHeight / 2 + 15, back.width, back.height);
    } else {
        // A box 50 wide that starts 25 left of the list's right edge is centred on that edge.
        m_backRect = VtRect::Make(ListRight() - 25, m_centre.y - panelBackHeight / 2 - 10, 50, 50);
    }
}

// Reading clears the code, so the owner gets a wish once. There is a single slot: a new code set
// before the owner asks replaces the old one.
int PopupSocial::TakeRequest()
{
    const int code = m_requestCode;
    m_requestCode = kRequestNone;
    return code;
}

void PopupSocial::SetStage(int world, int stage)
{
    m_stageWorld = static_cast<uint8_t>(world);
    m_stageNumber = static_cast<uint8_t>(stage);
}

void PopupSocial::DockInLobby()
{
    m_background = false;
    m_dockedInLobby = true;
    // Ends at -5 on both axes, so the box lies wholly outside the screen.
    m_backRect = VtRect::Make(-10, -10, 5, 5);
    m_vs->DockInLobby();
}

void PopupSocial::ShowMessage(const char* text, int param, bool withCheckBox)
{
    // A handle of -1 means no box is open. The old box has to go before its handle is overwritten,
    // or nothing could close it any more.
    if (m_messageHandle != -1)
        Popups()->ClosePopup(m_messageHandle);
    m_messageHandle = Popups()->OpenPopup(kPopupMessageBox, param, text ? text : "");
    Popups()->AddButton(m_messageHandle, kMessageButton);
    if (withCheckBox)
        Popups()->AddCheckBox(m_messageHandle);
}

// Only notes the wish and its row; ServeActions does the work in an update. Raising the same
// action twice before that serves it once, for the later row. Actions that share a pointer, such
// as the four VS ones, also share the row raised last.
void PopupSocial::RaiseAction(Action action, SocialRow* row)
{
    // The action indexes m_actionFlags, so a value outside the enum must not get past here.
    if (action < 0 || action >= kActionCount)
        return;
    m_actionFlags[action] = true;
    switch (action) {
    case kSendPresent:
        m_presentRow = row;
        break;
    case kPresentUsable:
        // The switch works on the player's own row.
        m_presentRow = row;
        selectedRankRow = row;
        break;
    case kInvite:
        m_inviteRow = row;
        break;
    case kReceivePost:
        m_postRow = row;
        break;
    case kOpenPresent:
        // Keeps the user and not the row, so ForgetRow does not reset it when the row goes.
        m_presentUser = row ? row->user : nullptr;
        break;
    case kOpenDetail:
        m_detailRow = row;
        break;
    case kChooseSupport:
        m_supportRow = row;
        break;
    case kStartVs:
    case kVsGiveUpPrompt:
    case kVsRemindPrompt:
    case kVsChallengePrompt:
        m_vsRow = row;
        break;
    default:
        break;
    }
}

// The order of the steps matters. A pending page loads before replies are dispatched, because
// LoadPage clears the rows and would wipe what a reply had just added in the same frame. Actions
// are served after the replies, so they see the rows as the replies left them. CheckClose follows
// both, since it may reset the whole panel.
void PopupSocial::OnUpdate()
{
    // Docked in the lobby the owner calls OnUpdate itself, so the opening runs here.
    if (m_dockedInLobby)
        AdvanceOpening();
    m_presents->UpdateExtraButton();
    PopupWindow::OnUpdate();
    LoadPendingPage();
    ServePendingAction();
    DispatchReplies();
    UpdateScrollBar();
    LoadMissingProfileImages();
    UpdateEffects();
    FlushInviteSelection();
    // A toast raised by the last frame's actions.
    ShowPendingToast();
    ServeActions();
    UpdateChildPopups();
    CheckClose();
    SocialManager::GetInstance()->UpdateProfileImageDownload();
}

// Steps the running tween first and then starts a pending one, so a new opening is first advanced
// in the next frame. Clearing the flag makes each ShowAsPanel play it once.
void PopupSocial::AdvanceOpening()
{
    m_openingTween.Update();
    if (!m_openingPending)
        return;
    m_openingPending = false;
    m_openingTween.Start(kOpeningFromDegrees, 0.0f, kOpeningToDegrees, 1.0f, kOpeningSeconds, kOpeningEasing);
}

void PopupSocial::LoadPendingPage()
{
    if (m_pendingPageKind == kNoPage)
        return;
    const int kind = m_pendingPageKind;
    // Reset before the load, so a page asked for while this one loads is kept for the next frame.
    m_pendingPageKind = kNoPage;
    // The versus page loads only if EnterTab agrees; otherwise the current page and its rows stay
    // as they are.
    if (kind != kVersusPage || m_vs->EnterTab())
        LoadPage(kind);
}

// Serves one queued step and empties the slot first, so that a step queued meanwhile survives. 1
// checks whether defence mode is open, 2 asks for the defence reward and 3 opens the level skip
// when defence is unlocked.
void PopupSocial::ServePendingAction()
{
    const int action = m_pendingAction;
    m_pendingAction = 0;
    switch (action) {
    case 1:
        if (SocialDefencePage::IsUnlocked()) {
            m_requestCode = kRequestDefence;
            return;
        }
        Popups()->OpenPopup(kPopupAutoText, kBannerParam,
                            TextScript::GetInstance()->GetText("defensemode_open_condition"));
        // Falls back to closed only if the check came from its own view; a check queued from
        // another view leaves that view open.
        if (m_mode == kDefenceCheck)
            SetMode(kClosed);
        return;
    case 2:
        RequestDefenceReward(false);
        return;
    case 3:
        if (SocialDefencePage::IsUnlocked())
            m_defence->OpenLevelSkip();
        return;
    default:
        return;
    }
}

// Maps the list offset to the thumb. With a track of 311, content 941 high and a view of 341, the
// span is 600; offset 300 gives ratio 0.5 and the thumb sits at 0, the middle. The clamp holds it
// on the track when the list is pulled past an end. Content that fits has no positive span, so the
// ratio is 0, which also avoids a division by zero.
void PopupSocial::UpdateScrollBar()
{
    if (!m_scroll)
        return;
    const double half = m_scrollTrackLength / 2.0;
    const VtRect view = m_scroll->GetViewRect();
    const double span = m_scroll->GetContentSize().y - view.height;
    const double ratio = span > 0 ? m_scroll->GetOffset().y / span : 0.0;
    const double thumbY = std::clamp(-half + m_scrollTrackLength * ratio, -half, half);
    // The lists of these two pages are shorter and lie lower: the support list runs from -100 to
    // 170 around the centre, so its middle is 35 below it.
    const double drop = m_pageKind == kSupportPage || m_pageKind == kDefencePage ? 35.0 : 0.0;
    m_scrollThumbRect = VtRect::Make(m_centre.x + kThumbX, m_centre.y + thumbY - 15 + drop, kThumbWidth, kThumbHeight);
    const double now = TimeManager::Now();
    // Compares positions in thousandths, so tiny jitter does not count as scrolling. A change
    // extends the deadline by 0.25 seconds, and no new comparison is made until it has passed.
    if (now > m_scrollBarUntil) {
        if (static_cast<int>(ratio * 1000) != static_cast<int>(m_lastScrollRatio * 1000))
            m_scrollBarUntil = now + kScrollBarPause;
        m_lastScrollRatio = static_cast<float>(ratio);
    }
    m_scroll->Update();
}

// Runs every frame, because a picture may become ready long after its row was built. A user whose
// picture is set is skipped, as are rows without a user.
void PopupSocial::LoadMissingProfileImages()
{
    for (const SocialRow* row : m_rows) {
        SocialUser* user = row->user;
        if (user && user->m_szImageFile[0] != '\0' && !user->m_pImage && user->m_bImageReady)
            SocialManager::GetInstance()->LoadProfileImage(user);
    }
}

void PopupSocial::CheckClose()
{
    if (m_closeButton && m_closeButton->IsClicked()) {
        // SetMode deletes the button just tested, so the method must return without touching it
        // again.
        SetMode(kClosed);
        return;
    }
    if (m_mode == kDailyMissions && Popups()->GetCount() == 0)
        SetMode(kClosed);
}

// Each pointer is set to null after its delete, and the lists are emptied, which lets a second run
// pass over them. m_panelSprite comes from the atlas, so it is dropped and not deleted.
void PopupSocial::OnClose()
{
    PopupWindow::OnClose();
    m_post->DeleteRows();
    ClearRows();
    // ClearRows left the rows m_vs keeps alone, so they still have to be released here.
    m_vs->DeleteRows();
    CancelPendingRequests();
    m_rewards->Finish();
    DeleteAll(&m_tabs);
    delete m_closeButton;
    m_closeButton = nullptr;
    CloseWaiting();
    m_panelSprite = nullptr;
    delete m_scroll;
    m_scroll = nullptr;
    SocialManager::GetInstance()->ClearDownloadBusy();
}

// Unlinks the row from the list and the action pointers before the delete, so neither is left with
// a freed row.
void PopupSocial::DropRow(SocialRow* row)
{
    m_rows.erase(std::remove(m_rows.begin(), m_rows.end(), row), m_rows.end());
    ForgetRow(row);
    delete row;
}

// The post and VS rows are kept for the next visit of their page; the others go.
void PopupSocial::ClearRows()
{
    // The picked row may be among those deleted below, and the score comparisons still read this
    // pointer.
    selectedRankRow = nullptr;
    for (SocialRow* row : m_rows) {
        // Kept rows also keep the action pointers that name them. They leave m_rows all the same,
        // so from here on only their page holds them.
        if (m_post->Keeps(row) || m_vs->Keeps(row))
            continue;
        ForgetRow(row);
        delete row;
    }
    m_rows.clear();
}

// Replies and network events may still name a row after its page went.
void PopupSocial::ForgetRow(const SocialRow* row)
{
    // A new pointer to an action's row has to join this list, or it would outlive the row it
    // names.
    for (SocialRow** pointer : {&m_inviteRow, &m_presentRow, &m_postRow, &m_supportRow, &m_vsRow, &m_detailRow}) {
        if (*pointer == row)
            *pointer = nullptr;
    }
}

// Switches the shown page: the old rows go first, then the list is placed, the page builds or
// requests its rows, and the scroller is set up last because its content height is summed from the
// rows.
void PopupSocial::LoadPage(int kind)
{
    ClearRows();
    m_pageKind = kind;
    const double cx = m_centre.x;
    const double cy = m_centre.y;
    if (kind == kSupportPage)
        m_listRect = VtRect::Make(cx - 300, cy - 100, 600, 270);
    else if (kind == kDefencePage)
        m_listRect = VtRect::Make(cx - 300, cy - 103, 600, 270);
    else
        m_listRect = VtRect::Make(cx - 300, cy - 175, 600, 341);
    // The track is 30 shorter than the list: 311 for the tall list of 341, 240 for the lists of
    // 270.
    m_scrollTrackLength = static_cast<float>(m_listRect.height - 30);
    switch (kind) {
    case kSupportPage:
        m_friends->BuildSupportRows();
        break;
    case kRankingPage:
        m_friends->BuildRankingRows();
        break;
    case kInvitationPage:
        m_presents->BuildInvitationRows();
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
    SetUpScroller();
    // Needs the scroller ready, because the furthest offset is worked out from its content size.
    if (kind == kRankingPage || kind == kDefencePage)
        ScrollToOwnRow();
    m_reenableCloseAfterMessage = false;
}

// Sums the row heights with a gap of 5 each; rows without a user use the smaller frame's own
// height. The invitation page shows two rows side by side, so the sum is halved and an odd last
// row adds a full row. With rows 95 high, four rows give 400 / 2 = 200 and five give 500 / 2 + 95
// = 345.
double PopupSocial::ContentHeight() const
{
    const double rowHeight = PanelFrame(kRowFrame).height;
    const double emptyHeight = PanelFrame(kEmptyRowFrame).height;
    double height = 0.0;
    for (const SocialRow* row : m_rows)
        height += (row->user ? rowHeight : emptyHeight) + kRowGap;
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
    // Narrows only the right side. On the support and ranking pages the view ends at centre x -
    // 300 + 557 = centre x + 257, just before the scroll thumb's box at + 262; on the others it is
    // 490 wide and ends at + 190.
    const double cut = m_pageKind == kSupportPage || m_pageKind == kRankingPage ? 43 : 110;
    m_scroll->Init(m_listRect.x, m_listRect.y, m_listRect.width - cut, m_listRect.height, kContentWidth,
                   ContentHeight(), kFlingDecayPercent, true);
}

// A player far down the list sees their own row as the third one.
void PopupSocial::ScrollToOwnRow()
{
    const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    // Rows without a user hold null, so searching for a null player would match one of them.
    if (!me || !m_scroll)
        return;
    const auto own = std::find_if(m_rows.begin(), m_rows.end(), [me](const SocialRow* row) { return row->user == me; });
    const long index = own - m_rows.begin();
    if (own == m_rows.end() || index <= kOwnRowLimit)
        return;
    const double step = PanelFrame(kRowFrame).height + kRowGap;
    const double end = m_scroll->GetContentSize().y - m_listRect.height;
    // With a step of 100 and the own row at index 10, the offset is (10 - 2) * 100 = 800, which
    // leaves two rows above it. Near the end of the list the offset stops where the last row meets
    // the bottom of the view.
    m_scroll->SetOffset(0, std::min((index - 2) * step, end));
}

// The friend and defence rankings by score under a countdown header.
void PopupSocial::SortRows()
{
    if (m_pageKind == kRankingPage) {
        std::stable_sort(m_rows.begin(), m_rows.end(), CompareByInfinityScore);
        int rank = 0;
        for (SocialRow* row : m_rows)
            row->rank = ++rank;
    } else if (m_pageKind == kDefencePage) {
        std::stable_sort(m_rows.begin(), m_rows.end(), CompareByDefenceScore);
    } else {
        return;
    }
    // An empty list or a lone player gets no header.
    if (m_rows.size() < 2)
        return;
    auto* header = new SocialRow();
    header->rank = kHeaderRank;
    // Inserted after the numbering, so the best player keeps rank 1. The list owns the header, and
    // ClearRows deletes it like other rows.
    m_rows.insert(m_rows.begin(), header);
}

// Of the first six actions at most one is served per frame; the others follow in the same
// frame when none of those was raised.
void PopupSocial::ServeActions()
{
    if (!ServeFirstAction())
        ServeOtherActions();
}

// Relies on these six actions being contiguous at the start of the enum, where the lower value
// wins. If kSendPresent and kInvite are both raised, this frame sends the present and the next one
// opens the invitation; moving an enumerator changes that priority.
bool PopupSocial::ServeFirstAction()
{
    for (int flag = kSendPresent; flag <= kOpenDetail; ++flag) {
        if (!m_actionFlags[flag])
            continue;
        // Cleared before the work, so the same action raised again while it is served is not lost.
        m_actionFlags[flag] = false;
        if (flag != kOpenPresent)
            SoundManager::GetInstance()->PlaySound(kSoundClick);
        switch (flag) {
        case kSendPresent:
            SendSoulPresent(m_presentRow);
            break;
        case kInvite:
            m_presents->OpenInviteMessage();
            break;
        case kReceiveAllPosts:
            ReceivePost(SocialPostPage::kAllPosts);
            break;
        case kReceivePost:
            // The row may have been forgotten between the touch and this update. Receiving all
            // posts needs no row, so that case has no such test.
            if (m_postRow)
                ReceivePost(m_postRow->postIdx);
            break;
        case kOpenPresent:
            m_presents->OpenPresentToUser();
            break;
        default:
            OpenDetail();
            break;
        }
        return true;
    }
    return false;
}

// Reached only in frames where none of the first six was raised; until then these flags stay set.
// Unlike those, several of these can be served in one frame.
void PopupSocial::ServeOtherActions()
{
    const auto take = [this](Action action) {
        const bool raised = m_actionFlags[action];
        m_actionFlags[action] = false;
        return raised;
    };
    if (take(kChooseSupport))
        m_friends->ChooseSupport();
    if (take(kStartVs))
        m_vs->StartBattle();
    if (take(kVsGiveUpPrompt))
        m_vs->OpenGiveUpPrompt();
    if (take(kVsRemindPrompt))
        m_vs->OpenRemindPrompt();
    if (take(kVsChallengePrompt))
        m_vs->OpenChallengePrompt();
    if (take(kPresentUsable))
        ToggleSoulReceive();
}

// The ranking page shows a friend's best-score detail, the defence page the defence detail.
void PopupSocial::OpenDetail()
{
    if (!m_detailRow)
        return;
    // The two pages judge by different scores: defence reads the row's own score, ranking the
    // user's, which is missing on rows without a user. Without a score a short notice replaces the
    // detail.
    const bool defence = m_pageKind == kDefencePage;
    CloseDetail();
    const SocialUser* user = m_detailRow->user;
    const bool scored = defence ? m_detailRow->defenceScore >= 1 : user && user->m_nInfinityScore > 0;
    if (!scored) {
        Popups()->OpenPopup(kPopupAutoText, kEmptyScoreParam, Text("empty_score"));
        return;
    }
    // Both kinds share one handle, so the kind is stored with it for finding the popup again.
    m_detailKind = defence ? kPopupDefenceRankUserDetail : kPopupRankUserDetail;
    m_detailHandle = Popups()->OpenPopup(m_detailKind, kBannerParam, "");
    if (auto* detail = Popups()->FindPopupAs<PopupDefenceRankUserDetail>(m_detailHandle, m_detailKind))
        detail->SetUser(m_detailRow);
    else if (auto* rank = Popups()->FindPopupAs<PopupRankUserDetail>(m_detailHandle, m_detailKind))
        rank->SetUser(m_detailRow->user);
}

// Mirrors the pointers RaiseAction fills. kOpenPresent answers null because it keeps a user, which
// GetPresentUser returns.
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

// What the pages keep, and the calls the hub's owners make of them.

// The friend chain starts while the social manager holds no ranking.
void PopupSocial::LoadFriendData()
{
    // Records already held are not fetched again; the attendance reward is shown either way.
    if (SocialManager::GetInstance()->GetRecordCount() == 0)
        RequestFriendPage(0);
    ShowAttendanceReward();
}

void PopupSocial::LoadPostPage()
{
    m_post->Load();
}

void PopupSocial::LoadVsPage()
{
    m_vs->Load();
}

void PopupSocial::BuildVsPage()
{
    m_vs->Build();
}

void PopupSocial::SortSupportRows()
{
    m_friends->SortSupportRows();
}

void PopupSocial::ShowAttendanceReward()
{
    m_errands->ShowAttendanceReward();
}

void PopupSocial::ShowInviteRewardPopup()
{
    m_errands->ShowInviteRewardPopup();
}

void PopupSocial::UpdateEffects()
{
    // Advances the reward effects that OnClose ends with Finish.
    m_rewards->Update();
    m_vs->UpdateBattleEntry();
}

void PopupSocial::FlushInviteSelection()
{
    m_presents->FlushInviteSelection();
}

void PopupSocial::CheckDormantReward()
{
    m_presents->CheckDormantReward();
}

void PopupSocial::PickTopArmies(SocialUser* user, const uint8_t* levels)
{
    SocialFriendChain::PickTopArmies(user, levels);
}

void PopupSocial::ForgetLastDefenceRanking()
{
    SocialDefencePage::ForgetLastRanking();
}

void PopupSocial::BuyDefenceStep(int32_t step)
{
    m_defence->BuyStep(step);
}

void PopupSocial::VsGiveUp()
{
    m_vs->GiveUp();
}

void PopupSocial::ResetVsRow(SocialRow* row)
{
    m_vs->ResetRow(row);
}

void PopupSocial::ConfirmVsEntry()
{
    m_vs->ConfirmEntry();
}

bool PopupSocial::IsPostListLoaded() const
{
    return m_post->IsListLoaded();
}

bool PopupSocial::IsVsListLoaded() const
{
    return m_vs->IsListLoaded();
}

double PopupSocial::GetSupportPickTime(int slot) const
{
    return m_friends->GetSupportPickTime(slot);
}

uint8_t PopupSocial::GetVsSoulCost() const
{
    return m_vs->GetSoulCost();
}

bool PopupSocial::IsBattleEntryPending() const
{
    return m_vs->IsEntryPending();
}

const PopupBase* PopupSocial::GetVsRewardPopup() const
{
    return m_vs->GetRewardPopup();
}

int PopupSocial::GetMessageCount() const
{
    return m_errands->GetMessageCount();
}

// The list belongs to m_rewards, so the reference is valid only as long as the hub lives.
const std::vector<std::unique_ptr<UnitSoulEffect>>& PopupSocial::GetEffects() const
{
    return m_rewards->GetEffects();
}
