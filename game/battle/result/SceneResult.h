#pragma once
// The scene after every battle. It reads the battle's outcome from the player data, works
// out the score parts, reports the stage result to the game server (or settles it on the
// device when the server cannot be reached), applies stars, progress, rewards and
// currencies, and ends interactive. A versus result only shows its result popup. The scene
// leaves for the lobby, back into the battle (retry) or, once, for the ending cut scene.
// Frame thread only.

#include "engine/platform/system/VtRect.h"
#include "game/battle/Scene.h"
#include "game/foundation/ui/Tween.h"

#include <cstdint>
#include <memory>
#include <vector>

class ButtonObject;
class CharacterProperty;
class ItemData;
class RequestParams;
class SpriteDataManager;
class StageRecord;
class TiXmlElement;
class UnitSimpleObject;
struct RXHttpRequest;

class SceneResult : public Scene {
  public:
    static constexpr int kBattleScene = 3;
    static constexpr int kLobbyScene = 4;
    static constexpr int kCutScene = 0;
    static constexpr int kTweenCount = 16;
    // Which request SendUpload builds.
    enum UploadKind { kUploadStageResult = 0, kUploadItems = 1, kUploadInventory = 2 };
    // The presentation: waiting for the result, the reward popup up, to start, interactive.
    enum PresentState { kWaiting = 0, kRewardShown = 4, kToStart = 6, kInteractive = 8 };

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

  private:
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
    void DrawVersus() {}
    void TouchNormal();
    void TouchVersus() {}
    void UpdateInteractive();
    void ChangeScene(int index);
    bool OfferRecommendedGoods(int kind);
    void ShowIndicator();
    void CloseIndicator();
    void ShowErrorBox(const char* text);
    void CloseErrorPopup();
    void UpdatePopups();

    // Requests.
    void SendUpload();
    RequestParams StageResultParams();
    RequestParams ItemChoiceParams() const;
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
    bool m_leaveByRetry = false;
    bool m_loaded = false;
    int m_loadStep = -1;
    bool m_localResultPending = false;
    bool m_supportUsed = false;
    bool m_bonusLeafPending = false;

    // Presentation.
    VtRect m_screenRect;
    Tween m_tweens[kTweenCount];
    int m_stars = 0;
    int m_starsRevealed = 0;
    int m_clearCount = 0;
    int m_bonusLeaf = 0;
    int m_leafAfterBonus = 0;
    int m_petExpGained = 0;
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

    int m_indicatorPopup = -1;
    int m_errorPopup = -1;
    int m_rewardPopup = -1;
    int m_versusPopup = -1;
};
