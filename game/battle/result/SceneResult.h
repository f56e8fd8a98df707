#pragma once
// The scene after every battle. It reads the battle's outcome from the player data, works
// out the score parts, reports the stage result to the game server (or settles it on the
// device when the server cannot be reached), applies stars, progress, rewards and
// currencies, and ends interactive. A versus result only shows its result popup. The scene
// leaves for the lobby, back into the battle (retry) or, once, for the ending cut scene;
// when the server no longer knows the log-in, for the start-up scene instead of the first
// two, which logs in again.
// Frame thread only.

#include "engine/platform/system/VtRect.h"
#include "game/battle/Scene.h"
#include "game/battle/result/ResultFlow.h"
#include "game/battle/result/ResultItemsPage.h"
#include "game/battle/result/ResultOutcome.h"
#include "game/battle/result/ResultRankUpLayer.h"
#include "game/battle/result/ResultRewardRow.h"
#include "game/battle/result/ResultScreen.h"
#include "game/battle/result/ResultSettlement.h"
#include "game/battle/result/ResultSocialPage.h"
#include "game/battle/result/ResultTally.h"
#include "game/battle/result/ResultUpload.h"

class ButtonObject;
class CharacterProperty;
class TiXmlElement;
struct SocialUser;
struct RXHttpRequest;

class SceneResult : public Scene {
  public:
    static constexpr int kStartupScene = 1;
    static constexpr int kBattleScene = 3;
    static constexpr int kLobbyScene = 4;
    static constexpr int kCutScene = 0;
    // The presentation: waiting for the result, the reward popup up, to start, interactive.
    enum PresentState { kWaiting = 0, kRewardShown = 4, kToStart = 6, kRankUpShown = 7, kInteractive = 8 };
    // The flow step of the rank-up layer.
    static constexpr int kRankUpStep = 10;

    using RewardEntry = ResultRewardEntry;

    explicit SceneResult(int layerCount);
    ~SceneResult() override;

    // The scene with its way to change scenes; it takes no data from the caller.
    static SceneResult* Create(ChangeSceneCallback change);

    void Draw(int flag) override;
    void Touch(int flag) override;
    void Update() override;

    bool IsLoaded() const { return m_loaded; }
    bool IsVersus() const { return m_versusMode != 0; }
    int GetFlowStep() const { return m_flow.step; }
    int GetPresentState() const { return m_flow.presentState; }
    int GetStars() const { return m_outcome.stars; }
    int GetStageScore() const { return m_outcome.stageScore; }
    int GetScoreAttack() const { return m_outcome.scoreAttack; }
    int GetScoreSkill() const { return m_outcome.scoreSkill; }
    int GetScoreTime() const { return m_outcome.scoreTime; }
    int GetScoreBase() const { return m_outcome.scoreBase; }
    int GetClearCount() const { return m_outcome.clearCount; }
    int GetBonusLeaf() const { return m_outcome.bonusLeaf; }
    bool IsBonusLeafPending() const { return m_outcome.bonusLeafPending; }
    // The result was settled on the device.
    bool IsSettledLocally() const { return m_outcome.settledLocally; }
    bool IsIndicatorOpen() const;
    int GetFreeSlots() const { return m_items.GetFreeSlots(); }
    int GetInventoryCapacity() const { return m_items.GetInventoryCapacity(); }
    double GetDefenceHpPercent() const { return m_outcome.defenceHpPercent; }
    int GetRewardEntryCount() const { return static_cast<int>(m_items.GetEntries().size()); }
    const RewardEntry* GetRewardEntry(int index) const;
    // The army unit the result's army bits unlocked, or null.
    const CharacterProperty* GetUnlockedArmy() const { return m_settlement.GetUnlockedArmy(); }
    // The screen's buttons once the result is settled; null before (no retry button after
    // a with-friends stage or a cleared defence stage).
    ButtonObject* GetNextButton() const { return m_screen.nextButton.get(); }
    ButtonObject* GetRetryButton() const { return m_screen.retryButton.get(); }
    ButtonObject* GetTakeAllButton() const { return m_screen.takeAllButton.get(); }
    int GetTallyStep() const { return m_tally.GetStep(); }
    int GetStarsRevealed() const { return m_tally.GetStarsRevealed(); }
    // Every star shown and the last reveal over: the buttons and the row act.
    bool AreButtonsReady() const { return m_tally.AreButtonsReady(); }
    bool IsStarShown(int slot) const { return m_tally.IsStarShown(slot); }
    double GetShownDefenceHpPercent() const { return m_tally.GetShownDefenceHpPercent(); }
    VtRect GetRewardRowRect() const { return m_rewardRow.GetRect(); }
    // Item entries settled so far: kept and sold.
    int GetKeptCount() const { return m_items.GetKeptCount(); }
    int GetSoldCount() const { return m_items.GetSoldCount(); }
    // The scene index the screen left for, -1 while it has not.
    int GetLeftTo() const { return m_leftTo; }
    // The friend whose top score on the stage the result took (outside with-friends
    // stages), or null.
    SocialUser* GetOvertakenFriend() const { return m_social.GetOvertakenFriend(); }
    // The rank-up layer: the friend just passed, the player's new rank (-1 before), the
    // layer's step (-1 before it starts) and its two buttons.
    SocialUser* GetBraggedFriend() const { return m_rankUp.GetBraggedFriend(); }
    int GetNewRank() const { return m_rankUp.GetNewRank(); }
    int GetRankUpLayerStep() const { return m_rankUp.GetStep(); }
    VtRect GetRankUpButtonRect(int index) const { return m_rankUp.GetButtonRect(index); }
    // Thanks were handed to the social network; touches wait for its answer.
    bool IsAwaitingSocialEvent() const { return m_social.IsAwaitingEvent(); }
    // Digits of the value with thousands commas and its sign.
    const char* FormatNumber(int value) { return m_tally.FormatNumber(value); }

  private:
    // The pages call the scene's steps below.
    friend class ResultItemsPage;
    friend class ResultRankUpLayer;
    friend class ResultSettlement;
    friend class ResultSocialPage;
    friend class ResultTally;

    static constexpr int kSucceeded = 1;
    using Operation = void (SceneResult::*)();

    // Creation.
    void ReadOutcome();
    void ComputeScores();
    // Loading, one step per frame; true while a step ran.
    bool LoadStep();

    // Flow.
    void UpdateNormal();
    void UpdateVersus();
    void DrawNormal();
    void DrawVersus();
    void TouchNormal();
    void TouchVersus();
    void UpdateInteractive();
    void ChangeScene(int index);
    bool OfferRecommendedGoods(int kind);
    void ShowIndicator();
    void CloseIndicator();
    void ShowErrorBox(const char* text);
    void CloseErrorPopup();
    void CloseItemDetailPopup();
    void CloseBragPopup();
    void CloseCoopInvitePopup();
    void UpdatePopups();

    // Touch.
    void TouchButtons();
    void TouchRewardRow();

    // Requests and replies; item rewards take theirs here.
    void SendUpload(ResultUpload::Kind kind);
    // When the reply says the server no longer knows the log-in: settles that request on
    // the device, and the scene's later requests too.
    bool EndsLogin(const TiXmlElement* server, int requestId);
    void ProcessReplies();
    void HandleReply(RXHttpRequest* reply);
    void SettleLocally(int requestId);
    void RecvStageResult(RXHttpRequest* reply);
    void SettleStageResultLocally();
    void UpdateItemPopups();
    void RecvItemResult(RXHttpRequest* reply);
    void SettleItemsLocally();
    void LeaveAfterItems();
    void RecvInventoryExpansion(RXHttpRequest* reply);
    void ExpandInventoryLocally();

    // The pages' steps. The scene's flow and the pages themselves call these; each hands
    // over to the page that keeps the step's state.
    void CloseShopOfferPopup();
    bool HasUnkeptRewards() const;
    // True while the question about rewards not kept is open.
    bool ConfirmUnselectedItems();
    void TakeAllRewards();
    // Keeps the entry, or every entry left when it is null; true when something was kept.
    bool KeepReward(ResultRewardEntry* entry);
    void ShowMessage(const char* text, bool offerSlotPurchase);
    void ShowShopOffer(const char* text);
    void UpdateTally();
    static void CheckAchievements();
    // Kind 1 an army unit, 2 a skill: the first free deck slot.
    void AssignDeckSlot(int kind, int index);
    void CreateResultButtons();
    void UpdateStageRankCache(int world, int stage, int score);
    // True when the player rose in the friends' ranking and the rank-up layer took the screen.
    bool RecordRankUp();
    void UpdateRankUp();
    void PollSocialEvents();
    void SendRankUpMessage();
    void TouchRankUpLayer();
    void ShowSupportThanks();
    void ShowTopRankPopup(const SocialUser* overtaken);
    void SendOvertakeMessage();
    void CloseTopRankPopup();

    // Drawing.
    void DrawResultPanel();
    void DrawScores();
    void DrawStars();
    void DrawRewardRow();
    void DrawSlotCounts();
    void DrawTutorialHint();
    void DrawVersusPanel();
    void DrawHeroBlock(double x, double y);
    void DrawRankUpLayer();
    void DrawFriendPanel(const SocialUser* user, bool isPlayer);

    Operation m_update = nullptr;
    Operation m_draw = nullptr;
    Operation m_touch = nullptr;

    ResultOutcome m_outcome;
    ResultFlow m_flow;
    const VtRect m_screenRect;
    ResultScreen m_screen;
    ResultRankUpLayer m_rankUp;
    ResultSocialPage m_social;
    ResultItemsPage m_items;
    ResultRewardRow m_rewardRow;
    ResultTally m_tally;
    ResultSettlement m_settlement;
    ResultUpload m_upload;

    // The battle's outcome.
    bool m_defeated = false;

    // Flow.
    int m_versusMode = 0;
    int m_leftTo = -1;
    bool m_leaveByRetry = false;
    // The server answered that it no longer knows the log-in.
    bool m_loginEnded = false;
    bool m_loaded = false;
    int m_loadStep = -1;

    int m_indicatorPopup = -1;
    int m_errorPopup = -1;
    int m_versusPopup = -1;
    // No step of this scene opens these popups: they stay -1 and closing them does nothing.
    int m_itemDetailPopup = -1;
    int m_bragPopup = -1;
    int m_coopInvitePopup = -1;
};
