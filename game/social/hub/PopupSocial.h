#pragma once
// The social hub: support-friend choice, friend ranking, invitations, the post box, friend
// (VS) battles and the defence ranking as six pages behind tabs, in a popup (type 23) or
// docked in the lobby's home screen. Touches raise one-shot actions that the next update
// serves; the popup's own game-server requests are kept as pending records and their replies
// taken one per frame. Its owner learns of its wishes only through the request code; it
// never closes itself. The hub keeps the tabs, the shown rows, the list and its drawing and
// touches, the actions and the request plumbing; each page's own state and steps live in
// the page classes it owns.

#include "game/foundation/popups/PopupWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ButtonObject;
class VtHttpDownload;
class RequestParams;
class Scroll;
class SocialDefencePage;
class SocialErrands;
class SocialFriendChain;
class SocialFriendsPage;
class SocialPostPage;
class SocialPresentsPage;
class SocialRewardEffects;
class SocialRowPainter;
class SocialVsPage;
class SpriteDataManager;
class TiXmlDocument;
class TiXmlElement;
class UnitSoulEffect;
struct RXHttpRequest;
struct SocialPendingRequest;
struct SocialRow;
struct SocialTab;
struct SocialUser;

// Wall-clock seconds after which the weekly rankings are refreshed; the start-up log-in sets it.
extern double rankRefreshTime;
// The player's own row picked on the ranking pages; null when none.
extern SocialRow* selectedRankRow;

class PopupSocial : public PopupWindow {
  public:
    // Views of SetMode.
    static constexpr int kClosed = 0;
    static constexpr int kDefenceCheck = 1;
    static constexpr int kFriends = 2;
    static constexpr int kVersus = 3;
    static constexpr int kDailyMissions = 4;
    static constexpr int kPosts = 5;
    static constexpr int kInvitations = 6;
    // The friend choice for a stage's support slots.
    static constexpr int kSupportFriends = 8;
    // Request codes of TakeRequest.
    static constexpr int kRequestNone = 0;
    static constexpr int kRequestClose = 1;
    static constexpr int kRequestShop = 2;
    static constexpr int kRequestVersusBattle = 3;
    static constexpr int kRequestDefence = 4;
    // Page kinds; the tab hit test answers kNoTab.
    static constexpr int kSupportPage = 0;
    static constexpr int kRankingPage = 1;
    static constexpr int kInvitationPage = 2;
    static constexpr int kPostPage = 3;
    static constexpr int kVersusPage = 4;
    static constexpr int kDefencePage = 5;
    static constexpr int kNoTab = 6;
    static constexpr int kNoPage = 7;
    static constexpr int kTabWidth = 119;
    static constexpr int kTabHeight = 50;

    // One-shot actions a touch raises; the first six are served at most one per frame.
    enum Action {
        kSendPresent,
        kInvite,
        kReceiveAllPosts,
        kReceivePost,
        kOpenPresent,
        kOpenDetail,
        kChooseSupport,
        kStartVs,
        kVsGiveUpPrompt,
        kVsRemindPrompt,
        kVsChallengePrompt,
        kPresentUsable,
        kActionCount
    };

    PopupSocial();
    ~PopupSocial() override;

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    // Safe to run twice (the manager's close, then the destructor).
    void OnClose() override;

    // Resets the panel and selects a view.
    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    int GetPageKind() const { return m_pageKind; }
    // The pending request code, cleared by the call: 1 close, 2 the shop, 3 the prepared
    // VS battle, 4 the defence mode.
    int TakeRequest();
    // Adds a tab of that page kind once; the first tab loads its page at once.
    void AddTab(int kind);
    // The stage a friend is chosen for, each number cut to a byte.
    void SetStage(int world, int stage);
    int GetStageWorld() const { return m_stageWorld; }
    int GetStageNumber() const { return m_stageNumber; }
    // Prepares the panel to live inside the lobby.
    void DockInLobby();
    // Loads the friend data the lobby-docked panel shows.
    void LoadFriendData();
    // Forgets the grade and defence level of the run's last ranking: the next ranking only
    // remembers them, as the run's first does.
    static void ForgetLastDefenceRanking();
    // Opens a message box (type 1) with an OK button, replacing the one open.
    void ShowMessage(const char* text, int param, bool withCheckBox);
    void ShowWaiting();
    void CloseWaiting();
    // Builds or requests page `kind` (0 to 5).
    void LoadPage(int kind);
    // Raises an action on the row it works on (null for actions without a row).
    void RaiseAction(Action action, SocialRow* row);

    // What the page shows and what waits.
    const std::vector<SocialTab*>& GetTabs() const { return m_tabs; }
    int GetTabCount() const { return static_cast<int>(m_tabs.size()); }
    const std::vector<SocialRow*>& GetRows() const { return m_rows; }
    size_t GetPendingRequestCount() const { return m_pendingRequests.size(); }
    VtPoint GetCentre() const { return m_centre; }
    VtRect GetListRect() const { return m_listRect; }
    // The part of a ranking row whose tap opens the best-score detail: its rank, name and score.
    static VtRect GetRankArea(const SocialRow& row);
    VtRect GetBackRect() const { return m_backRect; }
    const ButtonObject* GetCloseButton() const { return m_closeButton; }
    Scroll* GetScroll() const { return m_scroll; }
    const char* GetToastText() const { return m_toastText; }
    bool IsPostListLoaded() const;
    bool IsVsListLoaded() const;
    bool IsCloseReenabledAfterMessage() const { return m_reenableCloseAfterMessage; }
    bool IsActionRaised(Action action) const { return m_actionFlags[action]; }
    int GetMessageHandle() const { return m_messageHandle; }
    int GetDetailHandle() const { return m_detailHandle; }
    double GetSupportPickTime(int slot) const;
    uint8_t GetVsSoulCost() const;

    // Drawing, touch and the answers of the hub's child popups.
    void OnDraw() override;
    bool OnTouch() override;
    // The tab kind under the point, kNoTab when none.
    int HitTab(VtPoint p) const;
    // Lays out one row centred at (x, y) on pages 0, 1, 3, 4 and 5 and draws it.
    void DrawRow(float x, float y, SocialRow* row);
    // The value with a comma every three digits; valid until the next call.
    const char* FormatScore(int value);
    VtRect GetScrollThumbRect() const { return m_scrollThumbRect; }
    float GetScrollTrackLength() const { return m_scrollTrackLength; }
    int GetPendingPageKind() const { return m_pendingPageKind; }
    int GetPendingAction() const { return m_pendingAction; }
    bool IsDragStarted() const { return m_dragStarted; }
    bool IsBattleEntryPending() const;
    SocialRow* GetActionRow(Action action) const;
    SocialUser* GetPresentUser() const { return m_presentUser; }
    // Friend battles, the defence ranking's step purchase and the weekly errands.
    // Sends the give-up of the VS row the last action named; no waiting indicator.
    void VsGiveUp();
    // The row goes back to state 0 at the end of the kept VS rows and the page is rebuilt.
    void ResetVsRow(SocialRow* row);
    // Refuses with the shop prompt when the player's defence level already reaches `step`.
    void BuyDefenceStep(int32_t step);
    const PopupBase* GetVsRewardPopup() const;
    int GetMessageCount() const;
    // A friend's three strongest armies from the levels of the twelve: entries 0 to 2 of
    // m_army, strongest first; entries beyond the armies found stay as they were.
    static void PickTopArmies(SocialUser* user, const uint8_t* levels);
    // The confirmed VS challenge: the next update takes the soul cost or offers soul.
    void ConfirmVsEntry();
    const std::vector<std::unique_ptr<UnitSoulEffect>>& GetEffects() const;

  private:
    // Popup parameters of its toasts and banners; the empty row's frame and the gap between rows.
    static constexpr int kToastParam = 22;
    static constexpr int kBannerParam = 24;
    static constexpr int kEmptyRowFrame = 69;
    static constexpr double kRowGap = 5.0;

    // The pages and parts the hub owns share its rows, layout, drawing and request plumbing.
    friend class SocialDefencePage;
    friend class SocialErrands;
    friend class SocialFriendChain;
    friend class SocialFriendsPage;
    friend class SocialPostPage;
    friend class SocialPresentsPage;
    friend class SocialRowPainter;
    friend class SocialVsPage;

    static constexpr int kRowFrame = 12;

    // Update steps.
    void AdvanceOpening();
    void LoadPendingPage();
    void ServePendingAction();
    void UpdateScrollBar();
    void LoadMissingProfileImages();
    void ServeActions();
    bool ServeFirstAction();
    void ServeOtherActions();
    void UpdateChildPopups();
    void CheckClose();

    // Layout.
    void CreateCloseButton();
    void ShowAsPanel(int tabKind);
    void LayoutBackRect(int kind);
    VtRect PanelFrame(int frame) const;
    double ListRight() const { return m_listRect.x + m_listRect.width; }

    // Rows.
    void ClearRows();
    void ForgetRow(const SocialRow* row);
    // Takes the row off the page, forgets it and deletes it.
    void DropRow(SocialRow* row);
    void SortRows();
    void SetUpScroller();
    void ScrollToOwnRow();
    double ContentHeight() const;

    // Actions and the message boxes.
    void OpenDetail();
    void CloseFinishedDetail();
    void ShowPendingToast();
    void ServeMessageBox();
    void ServeShopPrompt();
    void ShowShopPrompt(const char* text);
    // Closes the box of that handle first.
    void OpenMessageBox(int* handle, const char* text, bool withClose);
    void ShowToast(const std::string& text, int param);

    // Requests.
    // Sends by the script rules of the id; `target` names the friend the request concerns.
    void SendRequest(int id, const RequestParams& params, const SocialUser* target = nullptr);
    static std::string ScriptUrl(const char* script);
    void CancelPendingRequests();

    // Replies.
    void DispatchReplies();
    RXHttpRequest* TakeOwnReply();
    bool IsOwnReply(const RXHttpRequest& reply) const;
    SocialPendingRequest* FindPendingRequest(const RXHttpRequest& reply) const;
    void RemovePendingRequest(SocialPendingRequest* pending);
    void HandleReply(RXHttpRequest& reply, SocialPendingRequest* pending);
    void HandleFailure(const RXHttpRequest& reply, SocialPendingRequest* pending);
    void HandleFriendListReply(RXHttpRequest& reply);
    void ResendHeldRequest(SocialPendingRequest* pending, VtHttpDownload* download);
    void ShowServerFailure();
    // The reply of a pending request, deciphered; its "server" element or null.
    static const TiXmlElement* ReadReply(const SocialPendingRequest& pending, TiXmlDocument* document);

    // The pages' steps. The hub's update, dispatch and drawing and the pages themselves call
    // these; each hands over to the page that keeps the step's state.
    bool ResendPurchaseResult();
    void RequestDefenceReward(bool finishedWeek);
    void RequestDefenceRank();
    void RestoreDefenceRows();
    void RequestLastWeekRank();
    bool RequestCrossPromotion();
    void RequestFriendPage(int32_t start);
    void SendFriendSync();
    void RequestRandomFriends();
    static void ReadFriendRecord(SocialUser* user, const TiXmlElement* data);
    static void ReadFriendArmies(SocialUser* user, const TiXmlElement* data);
    void SendInvite(SocialRow* row);
    void SendSoulPresent(SocialRow* row);
    void ToggleSoulReceive();
    // idx -1 receives every post.
    void ReceivePost(int64_t idx);
    // Sends the request held behind a failed save upload without the save.
    void ResendAfterSaveFailure(SocialPendingRequest* pending);
    void OnRandomFriendsReply(RXHttpRequest& reply);
    void OnFriendPageReply(RXHttpRequest& reply);
    void OnFriendSyncReply(RXHttpRequest& reply);
    void OnSoulPresentReply(SocialPendingRequest& pending);
    void OnInviteReply(SocialPendingRequest& pending);
    void OnSoulReceiveReply(SocialPendingRequest& pending);
    void OnPostList(SocialPendingRequest& pending);
    void OnPostReceived(SocialPendingRequest& pending);
    void OnVsList(SocialPendingRequest& pending);
    void OnVsGiveUp(SocialPendingRequest& pending);
    void OnDefenceRank(SocialPendingRequest& pending);
    void OnDefenceReward(SocialPendingRequest& pending, bool finishedWeek);
    void OnDefenceStepBought(SocialPendingRequest& pending);
    void OnLastWeekRank(SocialPendingRequest& pending);
    void OnPurchaseResult(SocialPendingRequest& pending);
    void OnCrossPromotion(SocialPendingRequest& pending);
    void LoadPostPage();
    void LoadVsPage();
    void BuildVsPage();
    void SortSupportRows();
    void ShowAttendanceReward();
    void ShowInviteRewardPopup();
    // The fly-in effects and the VS battle's soul cost.
    void UpdateEffects();
    void FlushInviteSelection();
    void CheckDormantReward();
    void ShowRankMessage(const char* text);
    // Asks to send the VS row's friend, who does not play, a request to play.
    void AskBattleInvite();
    // The closers forget the child popup they close; an opener calls its closer first.
    void CloseDetail();
    void CloseShopPrompt();
    void CloseVsChallenge();
    void CloseVsRequest();
    void CloseVsRemind();
    void CloseVsGiveUp();
    void CloseInviteReward();
    void CloseLastWeekRank();
    void CloseRankMessage();
    void CloseAttendance();
    void CloseLevelSkip();

    // Drawing.
    void DrawSupportPage();
    void DrawRankingPage();
    void DrawInvitePage();
    void DrawPostPage();
    void DrawVsPage();
    void DrawDefencePage();
    void DrawSoulCost();
    void DrawSupportSlotFlash();
    // The invitation page's two-column grid from its first line centred at (x, y0).
    void DrawInviteGrid(float x, float y0);
    // The row user's picture centred at (x, y), or its placeholder.
    void DrawAvatar(SocialRow* row, float x, float y);
    void DrawArmyBadges(float x, float y, SocialRow* row);
    void DrawTabs(bool activePass);
    void DrawTab(const SocialTab& tab, bool activePass);
    void DrawPage();
    void DrawScrollThumb();
    void DrawBackButton();
    void DrawCloseButton();
    void DrawTutorialGuide();
    // The rows of the list in its clip; mixed pitch gives user-less rows their own height.
    void DrawList(bool mixedPitch, bool skipWithoutGame);
    void DrawTitleText(VtRect box, int size, const char* text, bool show);
    void DrawPanel(int animation, double x, double y, double elapsed = 0.0);
    double RowHeight(const SocialRow* row) const;
    double ListOffset() const;
    void PushListClip() const;
    bool IsInsideList(double y, double height) const;

    // Touch.
    void TouchEnded();
    void TouchMoved();
    bool TouchBegan();
    void PressTab(const VtPoint& p);
    // 'A', 'B', 'C' (the rank area) or 0 for the first hit of the row.
    int HitRowButton(const SocialRow& row, const VtPoint& p) const;
    void PressRow(SocialRow* row, int hit);
    void PressRankingRow(SocialRow* row, int hit);
    void PressPostRow(SocialRow* row, int hit);
    void PressVsRow(SocialRow* row, int hit);
    void TapRow(VtPoint p);

    SpriteDataManager* m_panelSprite = nullptr;
    SpriteDataManager* m_portraitSprite = nullptr;
    VtRect m_screenRect;
    VtRect m_listRect;
    VtRect m_scrollThumbRect;
    VtRect m_backRect;
    VtPoint m_centre;
    VtPoint m_touchDownPoint;
    Scroll* m_scroll = nullptr;
    bool m_dragStarted = false;
    bool m_dockedInLobby = false;
    int m_pageKind = kNoPage;
    int m_pendingPageKind = kNoPage;
    int m_pendingAction = 0;
    uint8_t m_stageWorld = 0;
    uint8_t m_stageNumber = 0;
    float m_scrollTrackLength = 0.0f;
    int m_messageHandle = -1;
    int m_waitingHandle = -1;
    int m_shopPromptHandle = -1;
    int m_detailHandle = -1;
    // The type of the detail under m_detailHandle.
    int m_detailKind = -1;
    int m_requestCode = kRequestNone;
    std::vector<SocialRow*> m_rows;
    std::vector<SocialPendingRequest*> m_pendingRequests;
    std::vector<SocialTab*> m_tabs;
    float m_lastScrollRatio = 0.0f;
    double m_scrollBarUntil = 0.0;
    const char* m_toastText = nullptr;
    // The rows the raised actions work on.
    SocialRow* m_inviteRow = nullptr;
    SocialRow* m_presentRow = nullptr;
    SocialRow* m_postRow = nullptr;
    SocialRow* m_supportRow = nullptr;
    SocialRow* m_vsRow = nullptr;
    SocialRow* m_detailRow = nullptr;
    SocialUser* m_presentUser = nullptr;
    bool m_actionFlags[kActionCount] = {};
    bool m_reenableCloseAfterMessage = false;
    ButtonObject* m_closeButton = nullptr;
    int m_mode = kClosed;

    std::unique_ptr<SocialRewardEffects> m_rewards;
    std::unique_ptr<SocialRowPainter> m_painter;
    std::unique_ptr<SocialErrands> m_errands;
    std::unique_ptr<SocialDefencePage> m_defence;
    std::unique_ptr<SocialFriendChain> m_friendChain;
    std::unique_ptr<SocialFriendsPage> m_friends;
    std::unique_ptr<SocialPresentsPage> m_presents;
    std::unique_ptr<SocialPostPage> m_post;
    std::unique_ptr<SocialVsPage> m_vs;
};
