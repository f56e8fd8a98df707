// The hub's life: construction, Init, the views and tabs, the per-frame update order,
// closing, and the rows it owns.

#include "game/social/hub/PopupSocial.h"

#include "engine/platform/device/VtDevice.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/Scroll.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/defence/PopupDefenceLevelSkip.h"
#include "game/social/hub/SocialPendingRequest.h"
#include "game/social/hub/SocialTab.h"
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
constexpr int kBannerParam = 24;
constexpr int kToastParam = 22;
constexpr uint64_t kDefenceOpenMask = 14;
constexpr uint64_t kVersusOpenMask = 30;
constexpr uint64_t kVersusMarkMask = 1022;
constexpr int kVsNoticeFlag = 1;
constexpr int kFirstDockWorld = 100;
constexpr int kDockWorlds = 4;
constexpr float kOpeningFromDegrees = -90.0f;
constexpr float kOpeningToDegrees = 180.0f;
constexpr float kOpeningSeconds = 0.2f;
constexpr int kOpeningEasing = 7;
constexpr double kScrollBarPause = 0.25;
constexpr double kThumbX = 262.0;
constexpr double kThumbWidth = 60.0;
constexpr double kThumbHeight = 50.0;

uint64_t FirstWorldClearMask()
{
    return Player()->GetWorldClearBits(0);
}

template <class T> void DeleteAll(std::vector<T*>* items)
{
    for (T* item : *items)
        delete item;
    items->clear();
}

} // namespace

PopupSocial::PopupSocial()
{
    m_scroll = new Scroll();
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_panelSprite = atlas->Get(kSheetKakao);
    m_portraitSprite = atlas->Get(kSheetPetFace);
    m_rankSprite = atlas->Get(kSheetBlueLeaf);
    SocialManager::GetInstance()->RefreshSelectedFriends();
    selectedRankRow = nullptr;
    ResendPurchaseResult();
    SetMode(kClosed);
}

PopupSocial::~PopupSocial()
{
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
    if ((m_screenRect.height - (panelHeight + kCentreDrop)) / 2 < kLeastMargin)
        m_centre.y = m_screenRect.height - panelHeight / 2 - kBottomGap;
    RequestDefenceReward(true);
    SocialManager::GetInstance()->StartProfileImageDownload(false);
    OnedayMissionProcess::GetInstance()->SetCoopFlag(false);
    return true;
}

VtRect PopupSocial::PanelFrame(int frame) const
{
    return m_panelSprite ? m_panelSprite->GetFrameRect(static_cast<uint8_t>(frame)) : VtRect();
}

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
        m_pendingAction = 1;
        break;
    case kFriends:
        if (FirstWorldClearMask() <= kDefenceOpenMask) {
            ShowAsPanel(kRankingPage);
        } else {
            AddTab(kDefencePage);
            ShowAsPanel(kRankingPage);
        }
        break;
    case kVersus:
        ShowAsPanel(kVersusPage);
        break;
    case kDailyMissions:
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
    if (m_tabs.empty())
        LoadPage(kind);
    auto* tab = new SocialTab();
    tab->kind = kind;
    tab->rect = VtRect::Make(m_centre.x - 300 + kTabWidth * static_cast<double>(m_tabs.size()), m_centre.y - 230,
                             kTabWidth, kTabHeight);
    m_tabs.push_back(tab);
    if (!m_dockedInLobby)
        LayoutBackRect(kind);
    if (kind == kInvitationPage) {
        m_extraButtonRect = VtRect::Make(ListRight() - kTabWidth - 40, tab->rect.y, kTabWidth, kTabHeight);
        const InviteRewardRow* rewards = GameDataTable::GetInstance()->GetInviteRewards();
        const bool rewarded = std::any_of(rewards, rewards + GameDataTable::kInviteRewardRows,
                                          [](const InviteRewardRow& row) { return row.invitesNeeded != 0; });
        if (rewarded && Player()->GetPopupInviteReward())
            m_invitePointer = true;
    } else if (kind == kVersusPage) {
        if (Player()->GetVsSeenMarker() == 0 && FirstWorldClearMask() > kVersusMarkMask)
            m_vsNewMark = true;
    } else if (kind == kDefencePage) {
        LayoutDefenceRects();
    }
}

void PopupSocial::LayoutBackRect(int kind)
{
    const double panelBackHeight = PanelFrame(kPanelBackFrame).height;
    if (kind == kSupportPage) {
        const VtRect back = m_panelSprite ? m_panelSprite->GetFrameRect(kBackFrame) : VtRect();
        m_backRect =
            VtRect::Make(ListRight() - back.width - 10, m_centre.y - panelBackHeight / 2 + 15, back.width, back.height);
    } else {
        m_backRect = VtRect::Make(ListRight() - 25, m_centre.y - panelBackHeight / 2 - 10, 50, 50);
    }
}

// Frames 101 and 103 centred at fixed points, 122 and 108 at their own offsets from the
// centre; 108 then moves left past frame 117 and down.
void PopupSocial::LayoutDefenceRects()
{
    const auto centredAt = [](const VtRect& frame, double x, double y) {
        return VtRect::Make(x - frame.width / 2, y - frame.height / 2, frame.width, frame.height);
    };
    const auto atOffset = [this](const VtRect& frame) {
        return VtRect::Make(m_centre.x + frame.x, m_centre.y + frame.y, frame.width, frame.height);
    };
    m_defenceRects[0] = centredAt(PanelFrame(101), m_centre.x + 79, m_centre.y - 136);
    m_defenceRects[1] = centredAt(PanelFrame(103), m_centre.x + 210, m_centre.y - 137);
    m_defenceRects[2] = atOffset(PanelFrame(122));
    m_defenceRects[3] = atOffset(PanelFrame(108));
    m_defenceRects[3].x -= PanelFrame(117).width + 5;
    m_defenceRects[3].y += 14;
}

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
    m_dockSpriteB = SpriteDataManagerAtlas::GetInstance()->Get(kSheetStageSelect);
    m_background = false;
    m_dockedInLobby = true;
    m_backRect = VtRect::Make(-10, -10, 5, 5);
    for (int world = kFirstDockWorld; world < kFirstDockWorld + kDockWorlds; ++world) {
        if (const StageRecord* stage = StageTable::GetInstance()->FindStage(world, 0)) {
            m_vsSoulCost = stage->soulCost;
            return;
        }
    }
}

void PopupSocial::ShowMessage(const char* text, int param, bool withCheckBox)
{
    if (m_messageHandle != -1)
        Popups()->ClosePopup(m_messageHandle);
    m_messageHandle = Popups()->OpenPopup(kPopupMessageBox, param, text ? text : "");
    Popups()->AddButton(m_messageHandle, kMessageButton);
    if (withCheckBox)
        Popups()->AddCheckBox(m_messageHandle);
}

void PopupSocial::RaiseAction(Action action, SocialRow* row)
{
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

void PopupSocial::OnUpdate()
{
    // Docked in the lobby the owner calls OnUpdate itself, so the opening runs here.
    if (m_dockedInLobby)
        AdvanceOpening();
    m_extraButtonTween.Update();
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
    m_pendingPageKind = kNoPage;
    if (kind != kVersusPage) {
        LoadPage(kind);
        return;
    }
    TextScript* texts = TextScript::GetInstance();
    if (FirstWorldClearMask() <= kVersusOpenMask) {
        ShowMessage(texts->GetText("disablebattle"), kBannerParam, false);
        return;
    }
    if (!Player()->GetWorldEvents()->GetOnceFlag(kVsNoticeFlag)) {
        m_vsNoticeState = 1;
        ShowMessage(texts->GetText("vstabnotice"), kToastParam, true);
    }
    if (Player()->GetVsSeenMarker() != 1) {
        m_vsNewMark = false;
        Player()->SetVsSeenMarker(1);
        Player()->Save();
    }
    LoadPage(kind);
}

void PopupSocial::ServePendingAction()
{
    const int action = m_pendingAction;
    m_pendingAction = 0;
    switch (action) {
    case 1:
        if (FirstWorldClearMask() > kDefenceOpenMask) {
            m_requestCode = kRequestDefence;
            return;
        }
        Popups()->OpenPopup(kPopupAutoText, kBannerParam,
                            TextScript::GetInstance()->GetText("defensemode_open_condition"));
        if (m_mode == kDefenceCheck)
            SetMode(kClosed);
        return;
    case 2:
        RequestDefenceReward(false);
        return;
    case 3:
        if (FirstWorldClearMask() > kDefenceOpenMask)
            OpenLevelSkip();
        return;
    default:
        return;
    }
}

void PopupSocial::OpenLevelSkip()
{
    if (m_levelSkipPopup)
        Popups()->ClosePopupByPointer(m_levelSkipPopup);
    const PopupHandle handle = Popups()->OpenPopup(kPopupDefenceLevelSkip, kBannerParam, "");
    auto* skip = Popups()->FindPopupAs<PopupDefenceLevelSkip>(handle, kPopupDefenceLevelSkip);
    m_levelSkipPopup = skip;
    if (!skip)
        return;
    DefenceSkipOption options[DefenceSkipOption::kCount];
    std::copy_n(m_stepBuy.begin(), DefenceSkipOption::kCount, options);
    skip->CreateButtons(options);
}

void PopupSocial::UpdateScrollBar()
{
    if (!m_scroll)
        return;
    const double half = m_scrollTrackLength / 2.0;
    const VtRect view = m_scroll->GetViewRect();
    const double span = m_scroll->GetContentSize().y - view.height;
    const double ratio = span > 0 ? m_scroll->GetOffset().y / span : 0.0;
    const double thumbY = std::clamp(-half + m_scrollTrackLength * ratio, -half, half);
    const double drop = m_pageKind == kSupportPage || m_pageKind == kDefencePage ? 35.0 : 0.0;
    m_scrollThumbRect = VtRect::Make(m_centre.x + kThumbX, m_centre.y + thumbY - 15 + drop, kThumbWidth, kThumbHeight);
    const double now = TimeManager::Now();
    if (now > m_scrollBarUntil) {
        if (static_cast<int>(ratio * 1000) != static_cast<int>(m_lastScrollRatio * 1000))
            m_scrollBarUntil = now + kScrollBarPause;
        m_lastScrollRatio = static_cast<float>(ratio);
    }
    m_scroll->Update();
}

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
        SetMode(kClosed);
        return;
    }
    if (m_mode == kDailyMissions && Popups()->GetCount() == 0)
        SetMode(kClosed);
}

void PopupSocial::OnClose()
{
    PopupWindow::OnClose();
    DeletePostRows();
    ClearRows();
    DeleteVsRows();
    CancelPendingRequests();
    // A reward still flying is the player's all the same.
    if (!m_effects.empty())
        ApplyPendingCurrency();
    m_effects.clear();
    DeleteAll(&m_tabs);
    delete m_closeButton;
    m_closeButton = nullptr;
    CloseWaiting();
    m_panelSprite = nullptr;
    delete m_scroll;
    m_scroll = nullptr;
    SocialManager::GetInstance()->ClearDownloadBusy();
}

void PopupSocial::DeletePostRows()
{
    for (SocialRow* row : m_postRows) {
        m_rows.erase(std::remove(m_rows.begin(), m_rows.end(), row), m_rows.end());
        ForgetRow(row);
        delete row;
    }
    m_postRows.clear();
}

void PopupSocial::DeleteVsRows()
{
    for (SocialRow* row : m_vsRows) {
        m_rows.erase(std::remove(m_rows.begin(), m_rows.end(), row), m_rows.end());
        ForgetRow(row);
        delete row;
    }
    m_vsRows.clear();
}

// The post and VS rows are kept for the next visit of their page; the others go.
void PopupSocial::ClearRows()
{
    selectedRankRow = nullptr;
    const auto kept = [this](const SocialRow* row) {
        return std::find(m_postRows.begin(), m_postRows.end(), row) != m_postRows.end() ||
               std::find(m_vsRows.begin(), m_vsRows.end(), row) != m_vsRows.end();
    };
    for (SocialRow* row : m_rows) {
        if (kept(row))
            continue;
        ForgetRow(row);
        delete row;
    }
    m_rows.clear();
}

// Replies and network events may still name a row after its page went.
void PopupSocial::ForgetRow(const SocialRow* row)
{
    for (SocialRow** pointer : {&m_inviteRow, &m_presentRow, &m_postRow, &m_supportRow, &m_vsRow, &m_detailRow}) {
        if (*pointer == row)
            *pointer = nullptr;
    }
}
