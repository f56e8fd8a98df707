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
#include "game/battle/result/ResultFlow.h"
#include "game/battle/result/ResultItemsPage.h"
#include "game/battle/result/ResultOutcome.h"
#include "game/battle/result/ResultRankUpLayer.h"
#include "game/battle/result/ResultRewardRow.h"
#include "game/battle/result/ResultSocialPage.h"
#include "game/foundation/ui/Tween.h"

#include <cstdint>
#include <memory>
#include <string>

class ButtonObject;
class CharacterProperty;
class PetLevelup;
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
    static constexpr int kTweenCount = 14;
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
        kLeaveTween = 13,
    };
    // Which request SendUpload builds.
    enum UploadKind { kUploadStageResult = 0, kUploadItems = 1, kUploadInventory = 2 };
    // The presentation: waiting for the result, the reward popup up, to start, interactive.
    enum PresentState { kWaiting = 0, kRewardShown = 4, kToStart = 6, kRankUpShown = 7, kInteractive = 8 };
    // The flow step of the rank-up layer.
    static constexpr int kRankUpStep = 10;
    // A pet at this level has no exp bar to fill.
    static constexpr int kMaximumPetLevel = 5;

    using RewardEntry = ResultRewardEntry;

    explicit SceneResult(int layerCount);
    ~SceneResult() override;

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
    int GetBonusLeaf() const { return m_bonusLeaf; }
    bool IsBonusLeafPending() const { return m_bonusLeafPending; }
    // The result was settled on the device.
    bool IsSettledLocally() const { return m_localResultPending; }
    bool IsIndicatorOpen() const;
    int GetFreeSlots() const { return m_items.GetFreeSlots(); }
    int GetInventoryCapacity() const { return m_items.GetInventoryCapacity(); }
    double GetDefenceHpPercent() const { return m_outcome.defenceHpPercent; }
    int GetRewardEntryCount() const { return static_cast<int>(m_items.GetEntries().size()); }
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
    bool AreButtonsReady() const { return m_starsRevealed == m_outcome.stars && !m_tweens[kStarGateTween].IsActive(); }
    bool IsStarShown(int slot) const { return slot >= 0 && slot < 3 && m_starShown[slot]; }
    double GetShownDefenceHpPercent() const { return m_shownDefenceHpPercent; }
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
    const char* FormatNumber(int value);

  private:
    static constexpr int kSucceeded = 1;
    static constexpr int kRowFrame = 4;
    static constexpr int kVersusWorld = 100;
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
    void UpdatePopups();

    // Item rewards: the scene sends their requests and takes the replies.
    void UpdateItemPopups();
    void RecvItemResult(RXHttpRequest* reply);
    void SettleItemsLocally();
    void LeaveAfterItems();
    void RecvInventoryExpansion(RXHttpRequest* reply);
    void ExpandInventoryLocally();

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

    ResultOutcome m_outcome;
    ResultFlow m_flow;
    const VtRect m_screenRect;
    ResultRankUpLayer m_rankUp;
    ResultSocialPage m_social;
    ResultItemsPage m_items;
    ResultRewardRow m_rewardRow;

    // The battle's outcome.
    bool m_defeated = false;

    // Flow.
    int m_versusMode = 0;
    int m_uploadKind = kUploadStageResult;
    int m_leftTo = -1;
    bool m_leaveByRetry = false;
    bool m_loaded = false;
    int m_loadStep = -1;
    bool m_localResultPending = false;
    bool m_supportUsed = false;
    bool m_bonusLeafPending = false;
    bool m_lightTurning = false;

    // Presentation.
    Tween m_tweens[kTweenCount];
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
    std::string m_formattedNumber;
    int m_bonusLeaf = 0;
    int m_leafAfterBonus = 0;
    int m_petExpGained = 0;
    // Battle exp the hero's bar has still to count.
    int m_expToCount = 0;
    int m_petLevelAfter = 0;
    // {request flag, pet type, level before, level after}.
    uint8_t m_petLevelUpRequest[4] = {};
    const CharacterProperty* m_unlockedArmyRecord = nullptr;
    SpriteDataManager* m_uiSprites = nullptr;
    SpriteDataManager* m_starSprites = nullptr;
    SpriteDataManager* m_tutorialArrowSprites = nullptr;

    std::unique_ptr<ButtonObject> m_nextButton;
    std::unique_ptr<ButtonObject> m_retryButton;
    std::unique_ptr<ButtonObject> m_takeAllButton;
    std::unique_ptr<UnitSimpleObject> m_starUnit;
    std::unique_ptr<PetLevelup> m_petLevelUp;
    std::unique_ptr<UnitSoulEffect> m_leafBonusEffect;

    int m_indicatorPopup = -1;
    int m_errorPopup = -1;
    int m_rewardPopup = -1;
    int m_versusPopup = -1;
    int m_heroLevelUpPopup = -1;
};
