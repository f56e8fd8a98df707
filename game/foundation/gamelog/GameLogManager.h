#pragma once
// Reports what the player does to the publisher's game-log service: one builder per
// event, called when the server has confirmed the action. Each builds a JSON record
// (GameLogRecord) and hands it to the game-log bridge; nothing is queued or retried.
// While disabled every builder does nothing. Frame thread only.

#include <cstdint>

class GameLogManager {
  public:
    static constexpr int kLocaleBufferSize = 16;
    static constexpr int kSkillSlots = 11;
    static constexpr int kPetMaterials = 4;

    // Created on first use, never destroyed.
    static GameLogManager* GetInstance();
    GameLogManager(const GameLogManager&) = delete;
    GameLogManager& operator=(const GameLogManager&) = delete;

    // "YYYY-MM-DD hh:mm:ss" of the local date; valid until the next call.
    const char* MakeTimeString();
    // The locale identifier, cut to 15 characters.
    void GetLocaleId(char (&buffer)[kLocaleBufferSize]) const;
    void StartPatchTimer();
    void StopPatchTimer();
    double GetPatchTime() const { return m_patchTime; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }

    void LogLogin();
    void LogLogout();
    void LogDevice();
    // Amounts in the log's names: blue = leaf, gold = blue, berry = soul; a negative blue
    // amount means the product was paid with currency.
    void LogPurchase(int productIndex, int blue, int gold, int berry, float price);
    void LogStageStart(int world, int stage, int petIndex);
    // `skillCounts`: the uses of each of the 11 skill slots (null for none).
    void LogStageResult(int world, int stage, int win, int getGold, int getExp, int playTime, int petIndex,
                        int gameScore, int spellScore, int timeScore, int multiple, int score, const int* skillCounts,
                        int support1, int support2, int getBlue);
    void LogFriendBattle(const char* friendId, int score, int friendsScore, int getGold, int getPoint, int myPoint);
    // Kinds 0-4: buy, upgrade, option re-roll, sale, sale by the shop. Nothing for a negative gold.
    void LogItemEvent(int kind, int itemType, int itemIndex, int itemGrade, int success, int level, int gold, int blue,
                      int optionType1, int optionType2, int optionValue1, int optionValue2);
    void LogLotterySpin(bool paidWithPoints, int cost, int times, int rank, int goodsType, int data1, int data2);
    // `itemSeqs`: `count` item database numbers.
    void LogItemSell(int count, const int32_t* itemSeqs);
    void LogSkillCountBuy(int skillIndex, int count, int useGold, int useBlue, int mySkillCount);
    void LogSlotBuy(int type, int useGold, int useBlue, int deckCount);
    void LogFriendInvite(const char* receiveUserId, int getBlue, int getGold, int myBlue, int myGold, int goodsType,
                         int goodsIndex, int cumulInviteCount, int inviteCount, int getPoint, int myPoint);
    void LogAchievementReward(int missionIndex, int getGold, int getBlue);
    void LogAttendanceReward(int getGold, int getBlue, int getBerry, int day);
    void LogPostReceive(int getGold, int getBlue, int getBerry);
    void LogSoulPresent(const char* friendId, int getPoint, int myPoint);
    // Type 0 "G", 1 "B", 2 "D", others "E".
    void LogPresentToUser(const char* friendId, int type);
    void LogPetBuy(int petIndex, int useGold, int useBlue);
    void LogPetEquip(int petIndex, int petLevel);
    // `materials`: 4 values, the first negative one ends the list.
    void LogPetCombine(int petIndex, const int* materials, int useGold, int useBlue);
    void LogBaseLevelUp(int type, int typeLevel, int useGold, int useBlue);
    void LogHeroRevival(int world, int stage, int level, int useGold, int useBlue);
    void LogHeroRevivalFromHud(int world, int stage, int level, int useGold, int useBlue);
    void LogArmyEvolution(int armyIndex, int armyLevel, int evolutionLevel, int useGold, int useBlue, bool evolved);
    void LogArmyLevelUp(int armyIndex, int armyLevel, int useGold, int useBlue);
    void LogFriendSupportPoint(const char* friendId, int getPoint, int myPoint);
    void LogOnedayMissionSlotReward(int missionNum, int missionClearNum, int missionSlotIndex, int missionIndex,
                                    int rewardType, int rewardData);
    void LogOnedayMissionLineReward(int missionNum, int missionClearIndex, int missionLineRewardIndex, int perfectCount,
                                    int rewardType, int rewardSubType, int rewardData);
    void LogCreditMiniGameReward(int getGold);

  private:
    GameLogManager() = default;
    void LogRevival(int detailId, int world, int stage, int level, int useGold, int useBlue);
    void ReportPurchaseToAdtrace(int detailId, int productIndex, float price) const;

    bool m_enabled = true;
    char m_timeText[256] = {};
    double m_patchStart = 0.0;
    double m_patchTime = 0.0;
};
