#pragma once
// The player's whole state on the device: profile, main values, decks, items, pets,
// stage progress, options, the current battle and what waits for the next upload.
// One instance, created empty on first use; Initialize fills the defaults and reads the
// local save files. Frame thread only, no locks.

#include "game/foundation/AchievementData.h"
#include "game/foundation/ArmySlot.h"
#include "game/foundation/AttackGameRecord.h"
#include "game/foundation/AttendanceRecord.h"
#include "game/foundation/BattleRecord.h"
#include "game/foundation/BattleResultRecord.h"
#include "game/foundation/InventoryRecord.h"
#include "game/foundation/PetRecord.h"
#include "game/foundation/PlayerValues.h"
#include "game/foundation/ProfileBlock.h"
#include "game/foundation/RecommendOffer.h"
#include "game/foundation/ServiceInfo.h"
#include "game/foundation/SkillSlot.h"
#include "game/foundation/StageProgress.h"
#include "game/foundation/WorldClearMask.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ItemData;

class UserDataManager {
  public:
    static constexpr int kArmyCount = 12;
    static constexpr int kSkillCount = 11;
    static constexpr int kUsageCounterCount = 11;
    static constexpr int kSpareCellCount = 11;
    static constexpr int kDeckOpenPriceCount = 4;
    static constexpr int kInventoryOpenPriceCount = 9;
    static constexpr int kFormatWord = 103;

    static UserDataManager* GetInstance();

    // Creates the save folder, sets the defaults and reads the local save files.
    static void Initialize();

    // Profile, identity and settings.
    const char* GetEmail() const { return m_profile.email; }
    // Keeps at most 62 characters of the identifier.
    void SetDeviceId(const char* deviceId);
    const char* GetDeviceId() const { return m_profile.deviceId; }
    void SetUserSeq(int32_t seq);
    int32_t GetUserSeq() const;
    void SetFlagBits(int32_t bits);
    UserOptions* GetOptions() { return &m_profile.options; }
    ServiceInfo* GetServiceInfo() { return &m_serviceInfo; }
    WorldEvents* GetWorldEvents() { return &m_profile.worldEvents; }
    bool GetOnceFlag(int index) const { return m_profile.worldEvents.GetOnceFlag(index); }
    void SetOnceFlag(int index, bool on) { m_profile.worldEvents.SetOnceFlag(index, on); }
    SaleOfferSchedule* GetSaleOfferSchedule() { return &m_profile.saleOffer; }
    ProfileBlock* GetProfile() { return &m_profile; }
    const char* GetSaveFolderPath() const { return m_saveFolderPath.c_str(); }
    // Two-letter code of the language option ("en" for unknown indexes).
    const char* GetLanguageCode() const;
    // "string.xml" -> "string_jp.xml" with `split`; without it the code is appended.
    std::string GetLocalizedFileName(const char* name, bool split) const;
    static bool IsValidEmail(const char* text);
    static bool IsValidPassword(const char* text);
    int16_t* GetPetCombineEnabled() { return &m_petCombineEnable; }
    int32_t GetInviteCount() const { return m_inviteCount; }
    void SetInviteCount(int32_t count) { m_inviteCount = count; }
    // High byte the currency kind, low 24 bits the amount.
    int32_t* GetDeckOpenPrices() { return m_deckOpenPrices; }
    int32_t* GetInventoryOpenPrices() { return m_inventoryOpenPrices; }
    void SetDefenceMode(bool on) { m_defenceMode = on ? 1 : 0; }
    void SetDefenceStage(bool on) { m_defenceStage = on ? 1 : 0; }
    bool IsDefenceBattle() const { return m_defenceMode || m_defenceStage; }
    int32_t GetLocaleFlag() const { return m_localeFlag; }
    void ClearLocaleFlag() { m_localeFlag = 0; }

    // Values, level and soul.
    PlayerValues* GetPlayerValues() { return &m_values; }
    // Negative values store 0; the level follows the exp, capped by the table and the hero.
    void SetExp(int32_t exp);
    // Negative deltas add nothing.
    void AddExp(int32_t delta);
    int32_t GetLevel() const;
    int32_t LevelFromExp(int32_t exp) const;
    float GetLevelProgress() const;
    int32_t GetExpToNextLevel() const;
    int32_t GetLevelExpThreshold(int index) const;
    // Replaces the ascending exp thresholds (none for a count of 0 or less).
    void SetLevelExpTable(const int32_t* thresholds, int count);
    // Currency setters write the value and its plain copy; below 0 stores 0.
    void SetBlue(int32_t blue);
    void SetLeaf(int32_t leaf);
    void AddBlue(int32_t delta);
    void AddLeaf(int32_t delta);
    void SetDeckCount(uint8_t count);
    // Indexes 0-5; others are ignored.
    void SetHeroUpgradeLevel(int index, int32_t level);
    // A `secondsToNextCharge` of -1 leaves the next charge time as it is.
    void SetSoul(int32_t soul, int32_t bonusSoul, int32_t maxSoul, int32_t secondsToNextCharge);
    void SetSocialPoints(int32_t mine, int32_t maximum, int32_t today, int32_t maximumPerDay);
    void SetSocialPointTable(const int32_t* points, int count);

    // Slots and stage masks.
    // Null unless 0 <= index < 12.
    ArmySlot* GetArmy(int index);
    // Null unless 0 <= index < 11.
    SkillSlot* GetSkill(int index);
    // Null for a page that does not exist.
    InventoryRecord* GetInventory(int page);
    // First item of any kind with that database number, or null.
    ItemData* FindItemBySeq(int32_t databaseSequenceNumber);
    // Replaces the pet of the same type, else appends.
    void SetPet(const PetRecord& pet);
    // First pet whose selected byte is set, or null.
    PetRecord* GetSelectedPet();
    uint64_t GetWorldClearBits(int world) const;
    void SetWorldClearBit(int world, int stage);

    // Local save files.
    bool Save();
    bool LoadPrivateXml();
    void LoadPrivateData();
    void LoadSoftData();
    bool LoadSupportCooldowns();
    void DeletePushIdFile();
    // Deletes a file of the save folder when it exists; nothing before Initialize.
    void DeleteSaveFile(const char* name) const;

    // Account change: empties the collections and zeroes the progress.
    void Reset();
    // Log-out or account switch: removes local account files and starts afresh.
    void ResetLocalData();
    void ResetAccountFiles();

  private:
    using ItemList = std::vector<std::unique_ptr<ItemData>>;

    UserDataManager();
    ~UserDataManager();

    void InitializeRecord();
    void ZeroAccountState();
    void CreateSaveFolder();
    void SetDefaultSlots();
    void ApplyExp(int64_t exp);
    int32_t CountLevels(uint32_t exp) const;
    // The hero's maximum level, or 0 when there is no hero record.
    int32_t HeroMaximumLevel() const;
    bool InTable(int index) const { return index >= 0 && index < static_cast<int>(m_levelTable.size()); }
    void StoreLevelAndExp(int32_t level, int32_t exp);
    void ApplyDeviceLanguage();
    bool SaveFileExists(const char* name) const;
    void ClearAccountProfile();

    int32_t m_formatWord = kFormatWord;
    ProfileBlock m_profile;
    PlayerValues m_values;
    ArmySlot m_army[kArmyCount];
    SkillSlot m_skills[kSkillCount];
    BattleRecord m_battle;
    std::vector<InventoryRecord> m_inventoryPages;
    ServiceInfo m_serviceInfo;
    std::map<int, ItemList> m_inventory;
    ItemList m_incomingItems;
    std::vector<WorldClearMask> m_worldClearMasks;
    std::vector<StageProgress> m_stageProgress;
    std::vector<PetRecord> m_pets;
    std::map<int64_t, uint64_t> m_supportCooldowns;
    std::vector<int32_t> m_levelTable;
    uint8_t m_userSeq[4] = {};
    uint8_t m_defenceMode = 0;
    uint8_t m_defenceStage = 0;
    int32_t m_deckOpenPrices[kDeckOpenPriceCount] = {};
    int32_t m_inventoryOpenPrices[kInventoryOpenPriceCount] = {};
    AttackGameRecord m_attackGame;
    uint8_t m_attackGameFlag = 0;
    AchievementData m_achievement;
    char m_pushDeviceToken[500] = {};
    int32_t m_bulletWord = 0;
    std::vector<std::array<uint8_t, 8>> m_restEvents;
    std::unique_ptr<std::array<uint8_t, 64>> m_eventGoodsOffer;
    std::vector<std::array<uint8_t, 32>> m_saleOffers;
    char m_eventGoodsImage[256] = {};
    int32_t m_eventGoodsWord = 0;
    std::vector<BattleResultRecord> m_pendingBattleResults;
    std::map<int, ItemList> m_pendingItems;
    uint8_t m_socialFlag = 1;
    int32_t m_wordBeforeBattleCounters = 0;
    int32_t m_battleBlue = 0;
    int32_t m_damageDealt = 0;
    int32_t m_thirdBattleCounter = 0;
    int32_t m_skillDamage = 0;
    uint8_t m_battleRunning = 0;
    int32_t m_socialPopupWord = 0;
    int32_t m_unitStateWord = 0;
    int32_t m_inviteCount = 0;
    int32_t m_unitStateReadWord = 0;
    int32_t m_itemDropMaxCount = 7;
    AttendanceRecord m_attendance;
    int32_t m_usageCounters[kUsageCounterCount] = {};
    int16_t m_usageMirror[kUsageCounterCount] = {};
    std::string m_saveFolderPath;
    uint64_t m_featureBits = 0;
    int32_t m_wordAfterFeatures = 0;
    uint8_t m_flagByte = 0;
    uint8_t m_popupInviteReward = 0;
    int32_t m_lastItemDbSeq = -1;
    int32_t m_pairedWords[2] = {0, -1};
    int32_t m_spareCells[kSpareCellCount] = {};
    int32_t m_blueSpentInBattle = 0;
    std::vector<int32_t> m_socialPointTable;
    std::deque<RecommendOffer> m_recommendOffers;
    int16_t m_petCombineEnable = 0;
    float m_softSetting = 1.0f;
    int16_t m_selectedPetType = -1;
    uint8_t m_softFlags[2] = {0, 1};
    int32_t m_bossPetBits = 0;
    int32_t m_localeFlag = 0;
};
