#pragma once
// The scene after every battle. It reads the battle's outcome from the player data, works
// out the score parts, reports the stage result to the game server (or settles it on the
// device when the server cannot be reached), applies stars, progress, rewards and
// currencies, and ends interactive. A versus result only shows its result popup. The scene
// leaves for the lobby, back into the battle (retry) or, once, for the ending cut scene.
// Frame thread only.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/battle/Scene.h"
#include "game/foundation/ui/Tween.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ButtonObject;
class CharacterProperty;
class PetLevelup;
class Scroll;
class UnitSoulEffect;
class ItemData;
class RequestParams;
class SpriteDataManager;
struct SocialUser;
class StageRecord;
class TiXmlDocument;
class TiXmlElement;
class UnitSimpleObject;
struct RXHttpRequest;

class SceneResult : public Scene {
  public:
    static constexpr int kBattleScene = 3;
    static constexpr int kLobbyScene = 4;
    static constexpr int kCutScene = 0;
    static constexpr int kTweenCount = 16;
    // Tween roles.
    enum TweenRole {
        kShakeTween = 0,
        kPanelTween = 1,
        kRowTween = 2,
        kStarGateTween = 3,
        kLightTween = 4,
        kPulseTween = 5,
        kTakeAllTween = 6,
        kArrowTween = 7,
        kBlueTween = 8,
        kTimeTween = 9,
        kHeroExpTween = 10,
        kPetExpTween = 11,
        kVersusCountTween = 12,
        kRankUpTween = 13,
        kLeaveTween = 14,
        kRaysTween = 15,
    };
    // Which request SendUpload builds.
    enum UploadKind { kUploadStageResult = 0, kUploadItems = 1, kUploadInventory = 2 };
    // The presentation: waiting for the result, the reward popup up, to start, interactive.
    enum PresentState { kWaiting = 0, kRewardShown = 4, kToStart = 6, kRankUpShown = 7, kInteractive = 8 };
    // The flow step of the rank-up layer.
    static constexpr int kRankUpStep = 10;
    // A pet at this level has no exp bar to fill.
    static constexpr int kMaximumPetLevel = 5;

    // One item reward the player keeps (1) or sells (0); the item is the player data's.
    struct RewardEntry {
        int8_t choice = 0;
        ItemData* item = nullptr;
        int delay = 0;
    };

    explicit SceneResult(int layerCount);
    ~SceneResult() override;

    void Draw(int flag) override;
    void Touch(int flag) override;
    void Update() override;

    bool IsLoaded() const { return m_loaded; }
    bool IsVersus() const { return m_versusMode != 0; }
    int GetFlowStep() const { return m_flowStep; }
    int GetPresentState() const { return m_presentState; }
    int GetStars() const { return m_stars; }
    int GetStageScore() const { return m_stageScore; }
    int GetScoreAttack() const { return m_scoreAttack; }
    int GetScoreSkill() const { return m_scoreSkill; }
    int GetScoreTime() const { return m_scoreTime; }
    int GetScoreBase() const { return m_scoreBase; }
    int GetClearCount() const { return m_clearCount; }
    int GetBonusLeaf() const { return m_bonusLeaf; }
    bool IsBonusLeafPending() const { return m_bonusLeafPending; }
    // The result was settled on the device.
    bool IsSettledLocally() const { return m_localResultPending; }
    bool IsIndicatorOpen() const;
    int GetFreeSlots() const { return m_freeSlots; }
    int GetInventoryCapacity() const { return m_inventoryCapacity; }
    double GetDefenceHpPercent() const { return m_defenceHpPercent; }
    int GetRewardEntryCount() const { return static_cast<int>(m_rewardEntries.size()); }
    const RewardEntry* GetRewardEntry(int index) const;
    // The army unit the result's army bits unlocked, or null.
    const CharacterProperty* GetUnlockedArmy() const { return m_unlockedArmyRecord; }
    // The screen's buttons once the result is settled; null before (no retry button after
    // a with-friends stage or a cleared defence stage).
    ButtonObject* GetNextButton() const { return m_nextButton.get(); }
    ButtonObject* GetRetryButton() const { return m_retryButton.get(); }
    ButtonObject* GetTakeAllButton() const { return m_takeAllButton.get(); }
    int GetTallyStep() const { return m_tallyStep; }
    int GetStarsRevealed() const { return m_starsRevealed; }
    // Every star shown and the last reveal over: the buttons and the row act.
    bool AreButtonsReady() const { return m_starsRevealed == m_stars && !m_tweens[kStarGateTween].IsActive(); }
    bool IsStarShown(int slot) const { return slot >= 0 && slot < 3 && m_starShown[slot]; }
    double GetShownDefenceHpPercent() const { return m_shownDefenceHpPercent; }
    VtRect GetRewardRowRect() const { return m_rewardRowRect; }
    // Item entries settled so far: kept and sold.
    int GetKeptCount() const { return m_keptCount; }
    int GetSoldCount() const { return m_soldCount; }
    // The scene index the screen left for, -1 while it has not.
    int GetLeftTo() const { return m_leftTo; }
    // The friend whose top score on the stage the result took (outside with-friends
    // stages), or null.
    SocialUser* GetOvertakenFriend() const { return m_overtakenFriend; }
    // The rank-up layer: the friend just passed, the player's new rank (-1 before), the
    // layer's step (-1 before it starts) and its two buttons.
    SocialUser* GetBraggedFriend() const { return m_braggedFriend; }
    int GetNewRank() const { return m_newRank; }
    int GetRankUpLayerStep() const { return m_rankUpLayerStep; }
    VtRect GetRankUpButtonRect(int index) const { return m_rankUpButtonRects[index == 1 ? 1 : 0]; }
    // Thanks were handed to the social network; touches wait for its answer.
    bool IsAwaitingSocialEvent() const { return m_awaitingSocialEvent; }
    // Digits of the value with thousands commas and its sign.
    const char* FormatNumber(int value);

  private:
    static constexpr int kCloseButton = 104;
    static constexpr int kOkButton = 11;
    static constexpr int kSucceeded = 1;
    static constexpr int kSlotFrame = 28;
    static constexpr int kRowFrame = 4;
    static constexpr int kVersusWorld = 100;
    static constexpr int kPopupFrame = 24;
    using Operation = void (SceneResult::*)();

    // Creation.
    void ReadOutcome();
    void ComputeScores();
    void CountFreeSlots();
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
    void UpdatePopups();
    bool HasUnkeptRewards() const;

    // Social follow-ups: the stage-rank cache, the rank-up layer, thanks and the top rank.
    void UpdateStageRankCache(int world, int stage, int score);
    SocialUser* FindFriendBySeq(int32_t seq) const;
    bool RecordRankUp();
    void UpdateRankUp();
    void LeaveRankUpLayer();
    void TouchRankUpLayer();
    void SendRankUpMessage();
    void PollSocialEvents();
    void ShowSupportThanks();
    void SendSupportThanks();
    void UpdateSocialPopups();
    void ShowTopRankPopup(const SocialUser* user);
    void SendOvertakeMessage();
    void ApplyDefenceProgress(int progress, int stars);

    // Item rewards, bag space and slot purchase.
    bool KeepReward(RewardEntry* entry);
    bool KeepOneReward(RewardEntry* entry);
    bool KeepAllRewards();
    void TakeAllRewards();
    bool ConfirmUnselectedItems();
    int OfferedSlotPurchases() const;
    void ShowMessage(const char* text, bool offerSlotPurchase);
    void ShowShopOffer(const char* text);
    void ShowBanner(const char* key);
    void ClosePopupHandle(int* handle);
    void UpdateItemPopups();
    void UpdateSlotBuyPopup();
    void RecvItemResult(RXHttpRequest* reply);
    void ApplyItemReply(const TiXmlElement* server);
    void RebuildInventory(const TiXmlElement* server);
    void SettleItemsLocally();
    void KeepSettledItem(ItemData* item, int seq);
    void DropSettledEntries(const ItemData* item);
    void LeaveAfterItems();
    void RecvInventoryExpansion(RXHttpRequest* reply);
    void ExpandInventoryLocally();
    void ShowGrownBag();

    // Tally.
    void UpdateTally();
    void LayOutPanel();
    void StartRewardRow();
    void RunTallyStep();
    void TallyHeroExp();
    void TallyPetExp();
    void FinishPetTally();
    void TallyStars();
    void TallyDefenceStars();
    void RevealStar();
    void EndStarTally();
    void StartLeafBonus(int slot);
    bool CheckAchievements();
    void UpdatePresentations();

    // Touch.
    void TouchButtons();
    void TouchRewardRow();
    void TapRewardRow(double x);

    // Drawing.
    void DrawResultPanel();
    void DrawScores();
    void DrawStars();
    void DrawRewardRow();
    void DrawSlotCounts();
    void DrawResultStamp(double x, double y);
    void DrawLeaveCost(double x, double y);
    void DrawTutorialHint();
    void DrawVersusPanel();
    void DrawHeroBlock(double x, double y);
    void DrawClippedBar(double fill, double x, double y);
    void DrawRankUpLayer();
    void DrawFriendPanel(const SocialUser* user, bool isPlayer);

    // Requests.
    void SendUpload();
    RequestParams StageResultParams();
    RequestParams ItemChoiceParams() const;
    RequestParams InventoryParams() const;
    int SupportValue(int slot);
    float DefenceRatio() const;
    void ProcessReplies();
    RXHttpRequest* TakeOwnReply() const;
    void HandleReply(RXHttpRequest* reply);
    void SettleLocally(int requestId);

    // Settlement of the stage result.
    void RecvStageResult(RXHttpRequest* reply);
    void ApplyStageReply(const TiXmlElement* server);
    void SettleStageResultLocally();
    int LocalStars() const;
    void ApplyLocalBonusLeaf();
    // The selected pet's exp and level after the result.
    void ApplyPetResult(int expGained, int levelAfter);
    // An army unit or skill reward; its reward id, -1 when nothing new was given.
    int GrantReward(int kind, int index);
    int GrantArmy(int index);
    int GrantSkill(int index);
    int GrantLocalPet(int index);
    bool BuildLocalItem(int kind, int index, ItemData* item) const;
    void UnlockArmyBits(int32_t bits);
    void AssignDeckSlot(int kind, int index);
    void ApplyClearFollowUps(int world, int stage, int clearCount);
    void BuildRewardEntries();
    void CreateResultButtons();
    void FinishSettlement(int rewardId, int rewardIndex, int rewardGrade, const ItemData* rewardItem);
    void CountReviewBattle();
    void ReportLeaderboard() const;
    void LogStageResult() const;
    void QueuePendingResult(int stars);

    Operation m_update = nullptr;
    Operation m_draw = nullptr;
    Operation m_touch = nullptr;

    // The battle's outcome.
    const StageRecord* m_stageRecord = nullptr;
    int m_world = 0;
    int m_stage = 0;
    bool m_cleared = false;
    bool m_withFriends = false;
    int m_retrySoulCost = 0;
    int m_scoreAttack = 0;
    int m_scoreSkill = 0;
    int m_scoreTime = 0;
    int m_scoreBase = 0;
    bool m_defeated = false;
    double m_defenceHpPercent = 0.0;
    int m_inventoryCapacity = 0;
    int m_freeSlots = 0;

    // Flow.
    int m_versusMode = 0;
    int m_flowStep = 0;
    int m_presentState = kWaiting;
    int m_uploadKind = kUploadStageResult;
    int m_leftTo = -1;
    int m_keptCount = 0;
    int m_soldCount = 0;
    bool m_offerSlotPurchase = false;
    bool m_leaveByRetry = false;
    bool m_loaded = false;
    int m_loadStep = -1;
    bool m_localResultPending = false;
    bool m_supportUsed = false;
    bool m_bonusLeafPending = false;
    bool m_awaitingSocialEvent = false;
    // Wall clock when the wait for the social network began.
    double m_socialWaitStart = 0.0;
    bool m_messagePending = false;
    bool m_touchConsumed = false;
    bool m_lightTurning = false;

    // Social follow-ups; the users are the social network's.
    SocialUser* m_overtakenFriend = nullptr;
    SocialUser* m_braggedFriend = nullptr;
    int m_newRank = -1;
    int m_rankUpLayerStep = -1;
    VtRect m_rankUpButtonRects[2];

    // Presentation.
    VtRect m_screenRect;
    Tween m_tweens[kTweenCount];
    int m_stars = 0;
    int m_starsRevealed = 0;
    bool m_starShown[3] = {};
    VtPoint m_starSlots[3];
    int m_tallyStep = 0;
    bool m_tallyRunning = true;
    bool m_buttonsShown = false;
    double m_shownDefenceHpPercent = 0.0;
    double m_resultStampTime = 0.0;
    double m_leaveStartTime = 0.0;
    bool m_resultStampShown = false;
    VtRect m_rewardRowRect;
    VtPoint m_rewardRowPressPoint;
    VtPoint m_rewardRowDelta;
    bool m_rewardRowDragging = false;
    std::string m_formattedNumber;
    int m_clearCount = 0;
    int m_bonusLeaf = 0;
    int m_leafAfterBonus = 0;
    int m_petExpGained = 0;
    // Battle exp the hero's bar has still to count.
    int m_expToCount = 0;
    int m_petLevelAfter = 0;
    int m_stageScore = 0;
    // {request flag, pet type, level before, level after}.
    uint8_t m_petLevelUpRequest[4] = {};
    const CharacterProperty* m_unlockedArmyRecord = nullptr;
    std::vector<std::unique_ptr<RewardEntry>> m_rewardEntries;
    float m_rewardRowWidth = 0.0f;
    SpriteDataManager* m_uiSprites = nullptr;
    SpriteDataManager* m_starSprites = nullptr;
    SpriteDataManager* m_tutorialArrowSprites = nullptr;

    std::unique_ptr<ButtonObject> m_nextButton;
    std::unique_ptr<ButtonObject> m_retryButton;
    std::unique_ptr<ButtonObject> m_takeAllButton;
    std::unique_ptr<UnitSimpleObject> m_starUnit;
    std::unique_ptr<Scroll> m_rewardScroll;
    std::unique_ptr<PetLevelup> m_petLevelUp;
    std::unique_ptr<UnitSoulEffect> m_leafBonusEffect;

    int m_indicatorPopup = -1;
    int m_errorPopup = -1;
    int m_rewardPopup = -1;
    int m_versusPopup = -1;
    int m_messagePopup = -1;
    int m_shopOfferPopup = -1;
    int m_unselectConfirmPopup = -1;
    int m_slotBuyPopup = -1;
    int m_heroLevelUpPopup = -1;
    int m_supportThanksPopup = -1;
    int m_topRankPopup = -1;
};
