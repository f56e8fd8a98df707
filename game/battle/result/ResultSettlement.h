#pragma once
// Settling the stage result: from the game server's reply, or on the device from the
// battle record and the stage tables when the server cannot be reached (the result then
// waits in the pending results for the next progress upload). Both write stars, progress,
// unlocks, the stage's reward, pet exp, soul and currencies, then make the screen ready:
// the buttons, the reward entries and, for a reward, its box.

#include <cstdint>

class CharacterProperty;
class ItemData;
class ResultItemsPage;
class ResultSocialPage;
class ResultTally;
class SceneResult;
class TiXmlElement;
struct ResultFlow;
struct ResultOutcome;
struct ResultScreen;

class ResultSettlement {
  public:
    ResultSettlement(SceneResult& scene, ResultOutcome& outcome, ResultFlow& flow, ResultScreen& screen,
                     ResultTally& tally, ResultItemsPage& items, ResultSocialPage& social);

    void ApplyReply(const TiXmlElement* server);
    void SettleLocally();
    // Closing the reward box starts the screen.
    void UpdateRewardPopup();

    // The army unit the result's army bits unlocked, or null.
    const CharacterProperty* GetUnlockedArmy() const { return m_unlockedArmyRecord; }
    // Stars of a defence battle from the defender's hit points left.
    static int DefenceStars();
    // Kind 1 an army unit, 2 a skill: the first free deck slot below the deck's size.
    void AssignDeckSlot(int kind, int index);
    // Next and take-all always; retry unless the stage was with friends or a cleared
    // defence stage.
    void CreateResultButtons();

  private:
    int LocalStars() const;
    void ApplyLocalBonusLeaf();
    // An army unit or skill reward; its reward id, -1 when nothing new was given.
    int GrantReward(int kind, int index);
    int GrantArmy(int index);
    int GrantSkill(int index);
    int GrantLocalPet(int index);
    bool BuildLocalItem(int kind, int index, ItemData* item) const;
    void UnlockArmyBits(int32_t bits);
    void ApplyClearFollowUps(int world, int stage, int clearCount);
    void BuildRewardEntries();
    void FinishSettlement(int rewardId, int rewardIndex, int rewardGrade, const ItemData* rewardItem);
    void CountReviewBattle();
    void ReportLeaderboard() const;
    void LogStageResult() const;
    void QueuePendingResult(int stars);

    SceneResult& m_scene;
    ResultOutcome& m_outcome;
    ResultFlow& m_flow;
    ResultScreen& m_screen;
    ResultTally& m_tally;
    ResultItemsPage& m_items;
    ResultSocialPage& m_social;
    const CharacterProperty* m_unlockedArmyRecord = nullptr;
    int m_rewardPopup = -1;
};
