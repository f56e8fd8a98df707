#pragma once
// The social hub: support-friend choice, friend ranking, invitations, the post box, friend
// (VS) battles and the defence ranking as six pages behind tabs, in a popup (type 23) or
// docked in the lobby's home screen. Touches raise one-shot actions that the next update
// serves; the popup's own game-server requests are kept as pending records and their replies
// taken one per frame. Its owner learns of its wishes only through the request code; it
// never closes itself.

#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/foundation/ui/Tween.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ButtonObject;
class VtHttpDownload;
class RequestParams;
class Scroll;
class TiXmlDocument;
class TiXmlElement;
class SpriteDataManager;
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
    static constexpr int kMessageQueueSize = 10;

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
    VtRect GetBackRect() const { return m_backRect; }
    const ButtonObject* GetCloseButton() const { return m_closeButton; }
    Scroll* GetScroll() const { return m_scroll; }
    const char* GetToastText() const { return m_toastText; }
    bool IsPostListLoaded() const { return m_postListLoaded; }
    bool IsVsListLoaded() const { return m_vsListLoaded; }
    bool IsCloseReenabledAfterMessage() const { return m_reenableCloseAfterMessage; }
    bool IsActionRaised(Action action) const { return m_actionFlags[action]; }
    int GetMessageHandle() const { return m_messageHandle; }
    int GetDetailHandle() const { return m_detailHandle; }
    double GetSupportPickTime(int slot) const { return m_supportPickTime[slot]; }
    uint8_t GetVsSoulCost() const { return m_vsSoulCost; }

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
    bool IsBattleEntryPending() const { return m_battleEntryPending; }
    SocialRow* GetActionRow(Action action) const;
    SocialUser* GetPresentUser() const { return m_presentUser; }
    // Friend battles, the defence ranking's step purchase and the weekly errands.
    // Sends the give-up of the VS row the last action named; no waiting indicator.
    void VsGiveUp();
    // The row goes back to state 0 at the end of the kept VS rows and the page is rebuilt.
    void ResetVsRow(SocialRow* row);
    // Refuses with the shop prompt when the player's defence level already reaches `step`.
    void BuyDefenceStep(int32_t step);
    const PopupBase* GetVsRewardPopup() const { return m_vsRewardPopup; }
    int GetMessageCount() const { return m_messageCount; }

  private:
    // Update steps.
    void AdvanceOpening();
    void LoadPendingPage();
    void ServePendingAction();
    void UpdateScrollBar();
    void LoadMissingProfileImages();
    void ServeActions();
    bool ServeFirstAction();
    void ServeOtherActions();
    void CheckClose();

    // Layout.
    void CreateCloseButton();
    void ShowAsPanel(int tabKind);
    void LayoutBackRect(int kind);
    void LayoutDefenceRects();
    VtRect PanelFrame(int frame) const;
    double ListRight() const { return m_listRect.x + m_listRect.width; }

    // Rows.
    void ClearRows();
    void ForgetRow(const SocialRow* row);
    void DeletePostRows();
    void DeleteVsRows();
    void BuildSupportRows();
    void BuildRankingRows();
    void BuildInvitationRows();
    void SetUpScroller();
    void ScrollToOwnRow();
    double ContentHeight() const;

    // Actions.
    void ChooseSupport();
    bool IsSupportChangeBlocked(bool takingOut, const SocialUser& user) const;
    void OpenInviteMessage();
    void OpenPresentToUser();
    void OpenDetail();
    void StartVs();
    void OpenLevelSkip();

    // Requests.
    // Sends by the script rules of the id; `target` names the friend the request concerns.
    void SendRequest(int id, const RequestParams& params, const SocialUser* target = nullptr);
    static std::string ScriptUrl(const char* script);
    void CancelPendingRequests();
    void RequestSoulPresent(const SocialUser& user);
    void SendInvite(const SocialUser& user);
    void RequestDefenceRank();
    void RequestDefenceReward(bool finishedWeek);
    void RequestLastWeekRank();
    // True when it sent.
    bool RequestCrossPromotion();
    // True when a pending purchase result was sent again.
    bool ResendPurchaseResult();

    // Replies.
    void DispatchReplies();
    RXHttpRequest* TakeOwnReply();
    bool IsOwnReply(const RXHttpRequest& reply) const;
    SocialPendingRequest* FindPendingRequest(const RXHttpRequest& reply) const;
    void RemovePendingRequest(SocialPendingRequest* pending);
    void HandleFriendListReply(RXHttpRequest& reply);
    void HandleReply(RXHttpRequest& reply, SocialPendingRequest* pending);
    void HandleFailure(const RXHttpRequest& reply, SocialPendingRequest* pending);
    void ResendHeldRequest(SocialPendingRequest* pending, VtHttpDownload* download);
    void ShowServerFailure();

    // Steps of the pages, the child popups and the effects.
    void SendSoulPresent();
    void ReceiveAllPosts();
    void ReceivePost();
    void OpenVsGiveUpPrompt();
    void OpenVsRemindPrompt();
    void OpenVsChallengePrompt();
    void SortSupportRows();
    void SortRows();
    void ShowAttendanceReward();
    void ShowInviteRewardPopup();
    void LoadPostPage();
    void LoadVsPage();
    void UpdateEffects();
    void FlushInviteSelection();
    void UpdateChildPopups();
    void CloseFinishedDetail();
    void ServeInviteConfirm();
    // The network's answer to a sent invitation.
    void TakeNetworkAnswer();
    void ShowPendingToast();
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

    // Friend battles, the defence ranking and the errands: their steps.
    // The reply of a pending request, deciphered; its "server" element or null.
    static const TiXmlElement* ReadReply(const SocialPendingRequest& pending, TiXmlDocument* document);
    void BuildVsPage();
    void AppendVsSection(int state);
    void AppendChallengeableFriends();
    void ApplyVsReward(const TiXmlElement& reward);
    void ReadVsBattles(const TiXmlElement& server);
    void OpenVsConfirmation(int* handle, const char* key);
    // Page 5 from the manager's cached ranking and step purchases, with no request.
    void RestoreDefenceRows();
    void ReadStepPurchases(const TiXmlElement& server);
    void AddOwnDefenceRow(const TiXmlElement& server);
    // `server` is null for a reply without one.
    void AddFriendDefenceRows(const TiXmlElement* server, std::vector<SocialUser*>* candidates);
    void AddDefenceRow(SocialRow* row);
    void LayoutDefenceRanking();
    void ShowGradeChange(int32_t grade);
    void ShowRankMessage(const char* text);
    void ShowShopPrompt(const char* text);
    void OpenSignUpRecommendation();

    // Drawing.
    void DrawTabs(bool activePass);
    void DrawTab(const SocialTab& tab, bool activePass);
    void DrawInvitePointer();
    void DrawPage();
    void DrawSupportPage();
    void DrawSupportSlots();
    void DrawSupportSlotFlash();
    void DrawSupportGuide();
    void DrawRankingPage();
    void DrawInvitePage();
    void DrawPostPage();
    void DrawVsPage();
    void DrawDefencePage();
    void DrawDefenceLevel();
    void DrawScrollThumb();
    void DrawBackButton();
    void DrawCloseButton();
    void DrawSoulCost();
    void DrawTutorialGuide();
    // The rows of the list in its clip; mixed pitch gives user-less rows their own height.
    void DrawList(bool mixedPitch, bool skipWithoutGame);
    void DrawInviteGrid(float x, float y0);
    void DrawInviteCell(SocialRow* row, float c, float y);
    void DrawEmptyRow(float x, float y, SocialRow* row);
    void DrawUserRow(float x, float y, SocialRow* row);
    void DrawRowAvatar(const VtRect& rowRect, float y, SocialRow* row, double avatarOffset);
    void DrawSupportRow(const VtRect& rowRect, float x, float y, SocialRow* row);
    void DrawRankingLeft(const VtRect& rowRect, float y, SocialRow* row);
    void DrawDefenceLeft(const VtRect& rowRect, float x, float y, SocialRow* row);
    void DrawRankingButtons(float x, float y, SocialRow* row);
    void DrawPostRow(const VtRect& rowRect, float y, SocialRow* row);
    void DrawVsRow(const VtRect& rowRect, float x, float y, SocialRow* row);
    void DrawMessageRest(const SocialUser* user, double x, double y);
    void DrawCountdown(double x, double y, double deadline);
    void DrawPetPortrait(const SocialUser* user, double x, double y);
    void DrawTitleText(VtRect box, int size, const char* text, bool show);
    void DrawAvatar(SocialRow* row, float x, float y);
    // False (nothing drawn) for a placeholder slot outside 0 to 2.
    bool DrawPlaceholder(SocialUser* user, double x, double y);
    void RequestPictureAtRest(SocialUser* user);
    void DrawArmyBadges(float x, float y, SocialRow* row);
    void DrawPanel(int animation, double x, double y, double elapsed = 0.0);
    double RowHeight(const SocialRow* row) const;
    double ListOffset() const;
    void PushListClip() const;
    bool IsInsideList(double y, double height) const;

    // Touch.
    void TouchEnded();
    void TouchMoved();
    bool TouchBegan();
    bool PressDefenceButton(const VtPoint& p);
    void PressTab(const VtPoint& p);
    void PressSupportSlot(const VtPoint& p);
    // 'A', 'B', 'C' (the rank area) or 0 for the first hit of the row.
    int HitRowButton(const SocialRow& row, const VtPoint& p) const;
    void PressRow(SocialRow* row, int hit);
    void PressRankingRow(SocialRow* row, int hit);
    void PressPostRow(SocialRow* row, int hit);
    void PressVsRow(SocialRow* row, int hit);
    void TapRow(VtPoint p);

    // Child popups.
    void ServePresentPopup();
    void ServeVsPopups();
    void ServeVsChallenge();
    void ServeVsRequest();
    void ServeVsRemind();
    void ServeVsGiveUp();
    void ServeNoticePopups();
    void ServeMessageBox();
    void ServeRankPopups();
    void ServeDefencePopups();
    bool IsOk(int handle) const;
    bool IsCancel(int handle) const;
    static void CloseHandle(int* handle);
    static void ClosePointer(PopupBase** popup);
    void CloseVsChallenge() { CloseHandle(&m_vsChallengeHandle); }
    void CloseVsRequest() { CloseHandle(&m_vsRequestHandle); }
    void CloseVsRemind() { CloseHandle(&m_vsRemindHandle); }
    void CloseVsGiveUp() { CloseHandle(&m_vsGiveUpHandle); }
    void CloseRankMessage() { CloseHandle(&m_rankMessageHandle); }
    void CloseAttendance() { ClosePointer(&m_attendancePopup); }
    void CloseLevelSkip() { ClosePointer(&m_levelSkipPopup); }
    void CloseLastWeekRank() { CloseHandle(&m_lastWeekRankHandle); }
    void CloseInviteReward() { CloseHandle(&m_inviteRewardHandle); }

    SpriteDataManager* m_panelSprite = nullptr;
    SpriteDataManager* m_portraitSprite = nullptr;
    SpriteDataManager* m_dockSpriteB = nullptr;
    SpriteDataManager* m_rankSprite = nullptr;
    VtRect m_screenRect;
    VtRect m_listRect;
    VtRect m_scrollThumbRect;
    VtRect m_backRect;
    // The defence page's buttons and badges.
    VtRect m_defenceRects[5];
    VtPoint m_centre;
    VtPoint m_touchDownPoint;
    VtRect m_extraButtonRect;
    double m_supportPickTime[2] = {};
    double m_battleStartTime = 0.0;
    Scroll* m_scroll = nullptr;
    Tween m_spinTween;
    Tween m_effectTween;
    bool m_dragStarted = false;
    bool m_postListLoaded = false;
    bool m_vsListLoaded = false;
    bool m_dockedInLobby = false;
    bool m_battleEntryPending = false;
    int m_pageKind = kNoPage;
    int m_pendingPageKind = kNoPage;
    int m_pendingAction = 0;
    uint8_t m_stageWorld = 0;
    uint8_t m_stageNumber = 0;
    float m_scrollTrackLength = 0.0f;
    int m_messageHandle = -1;
    int m_waitingHandle = -1;
    int m_shopPromptHandle = -1;
    int m_vsChallengeHandle = -1;
    int m_vsRequestHandle = -1;
    int m_vsRemindHandle = -1;
    int m_vsGiveUpHandle = -1;
    int m_inviteRewardHandle = -1;
    int m_lastWeekRankHandle = -1;
    int m_inviteNoticeHandle = -1;
    int m_detailHandle = -1;
    // The type of the detail under m_detailHandle.
    int m_detailKind = -1;
    int m_dormantRewardHandle = -1;
    int m_rankMessageHandle = -1;
    int m_rewardNoticeHandle = -1;
    uint8_t m_vsSoulCost = 0;
    int m_requestCode = kRequestNone;
    std::vector<SocialRow*> m_rows;
    std::vector<SocialRow*> m_postRows;
    std::vector<SocialRow*> m_vsRows;
    std::vector<SocialPendingRequest*> m_pendingRequests;
    std::vector<std::unique_ptr<UnitSoulEffect>> m_effects;
    std::vector<SocialTab*> m_tabs;
    float m_lastScrollRatio = 0.0f;
    double m_scrollBarUntil = 0.0;
    const char* m_toastText = nullptr;
    Tween m_extraButtonTween;
    bool m_extraButtonPressed = false;
    int m_inviteConfirmHandle = -1;
    SocialRow* m_inviteRow = nullptr;
    SocialRow* m_presentRow = nullptr;
    SocialRow* m_postRow = nullptr;
    SocialRow* m_supportRow = nullptr;
    SocialRow* m_vsRow = nullptr;
    SocialRow* m_detailRow = nullptr;
    SocialUser* m_presentUser = nullptr;
    PopupBase* m_presentPopup = nullptr;
    PopupBase* m_vsBattlePopup = nullptr;
    PopupBase* m_vsRewardPopup = nullptr;
    PopupBase* m_levelSkipPopup = nullptr;
    // Leaf, blue, soul, soul bonus, soul maximum, seconds to the next soul.
    int32_t m_pendingCurrency[6] = {};
    SocialManager::StepBuyEntries m_stepBuy{};
    bool m_actionFlags[kActionCount] = {};
    bool m_invitePointer = false;
    Tween m_invitePointerTween;
    std::string m_caption;
    PopupBase* m_attendancePopup = nullptr;
    bool m_vsNewMark = false;
    int m_vsNoticeState = -1;
    std::string m_messageQueue[kMessageQueueSize];
    int m_messageCount = 0;
    int m_accountPopupHandle = -1;
    bool m_reenableCloseAfterMessage = false;
    int m_friendLimit = 0;
    std::vector<std::string> m_deleteList;
    std::vector<std::string> m_addList;
    ButtonObject* m_closeButton = nullptr;
    int m_mode = kClosed;

    // Friends, invitations, soul presents, effects and the post box.
  public:
    // A friend's three strongest armies from the levels of the twelve: entries 0 to 2 of
    // m_army, strongest first; entries beyond the armies found stay as they were.
    static void PickTopArmies(SocialUser* user, const uint8_t* levels);
    // The confirmed VS challenge: the next update takes the soul cost or offers soul.
    void ConfirmVsEntry() { m_battleEntryPending = true; }
    const std::vector<std::unique_ptr<UnitSoulEffect>>& GetEffects() const { return m_effects; }

  private:
    // Which values of m_pendingCurrency a reply gave; only those reach the player.
    enum PendingCurrencyPart : uint8_t { kPendingLeaf = 1, kPendingBlue = 2, kPendingSoul = 4 };

    // The friend chain: server pages, the sync of the difference, random players.
    void RequestFriendPage(int32_t start);
    void EndFriendPaging(const std::vector<SocialUser*>& friends);
    void SendFriendSync();
    void RequestRandomFriends();
    static std::vector<SocialUser*> FriendSnapshot();
    // Matches the server's entries to network friends; the unmatched keys go to `unknown`
    // when given. Returns the largest paging position of the matched and unmatched entries.
    static int32_t MatchServerFriends(const TiXmlElement* server, const std::vector<SocialUser*>& friends,
                                      std::vector<std::string>* unknown);
    static void ReadFriendRecord(SocialUser* user, const TiXmlElement* data);
    static void ReadFriendArmies(SocialUser* user, const TiXmlElement* data);

    // Invitations, soul presents and the soul-receive switch.
    void ToggleSoulReceive();
    void ShowInviteReward(int32_t inviteCount, int rewardIndex, int32_t* leaf, int32_t* blue);
    void TellFriendOfPresent(SocialUser* user);
    void ShowToast(const std::string& text, int param);
    static std::string ServerErrorText(int ret);
    void CheckDormantReward();

    // Message boxes; each closes the box of its kind first.
    void AskBattleInvite();
    void CloseDetail();
    void OpenMessageBox(int* handle, const char* text, bool withClose);
    void ServeShopPrompt();

    // Effects and the VS soul cost.
    enum EffectOrigin { kInviteEffect, kPostEffect };
    void StartEffect(int mode, EffectOrigin origin);
    // Leaf and blue when given; the four soul values from `server` only when all are there.
    void SetPendingCurrency(const int32_t* leaf, const int32_t* blue, const TiXmlElement* server,
                            const char* const soulNames[4]);
    void ApplyPendingCurrency();
    // Soul and bonus soul waiting to land, less the player's; 0 when none wait.
    int32_t PendingSoulGain() const;
    void PayBattleEntry();

    // The post box.
    void ReceivePost(int64_t idx);
    SocialRow* MakePostRow(const TiXmlElement* data) const;
    void AddFirstPostRow(int posts);
    // Clears the receive buttons of what was taken; `postType` of a single post found.
    bool MarkReceivedPosts(int64_t idx, int* postType, int* typeMask);
    void ShowPostEffects(bool singleFound, int postType, int typeMask);

    // The network's answer to an invitation message is still to come.
    bool m_inviteAnswerAwaited = false;
    int32_t m_friendPageStart = 0;
    uint8_t m_pendingCurrencyParts = 0;
};
