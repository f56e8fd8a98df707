#pragma once
// The player's whole state on the device: profile, main values, decks, items, pets,
// stage progress, options, the current battle and what waits for the next upload.
// One instance, created empty on first use; Initialize fills the defaults and reads the
// local save files. Frame thread only, no locks.

#include "game/foundation/player/AchievementData.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/AttackGameRecord.h"
#include "game/foundation/player/AttendanceRecord.h"
#include "game/foundation/player/BattleRecord.h"
#include "game/foundation/player/BattleResultRecord.h"
#include "game/foundation/player/DefenceModeState.h"
#include "game/foundation/player/EventGoods.h"
#include "game/foundation/player/InventoryRecord.h"
#include "game/foundation/player/PendingUploads.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/PlayerItems.h"
#include "game/foundation/player/PlayerPets.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/RecommendOffer.h"
#include "game/foundation/player/RestEventRecord.h"
#include "game/foundation/player/SaleOffer.h"
#include "game/foundation/player/ServiceInfo.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/StageProgress.h"
#include "game/foundation/player/WorldClearMask.h"
#include "game/foundation/saves/ProfileBlock.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ItemData;
class TiXmlDocument;

class UserDataManager {
  public:
    static constexpr int kArmyCount = 12;
    static constexpr int kSkillCount = 11;
    static constexpr int kUsageCounterCount = 11;
    static constexpr int kServerSkillValueCount = 11;
    static constexpr int kDeckOpenPriceCount = 4;
    static constexpr int kInventoryOpenPriceCount = 9;
    static constexpr int kItemKinds = PlayerItems::kItemKinds;
    static constexpr int kMaximumBattleBlue = 99999;
    static constexpr int kLotteryCounter = 13;
    // Enemies 12-23 have kill counters.
    static constexpr int kFirstCountedEnemy = 12;
    static constexpr int kKillCounterCount = 12;

    static UserDataManager* GetInstance();

    // Creates the save folder, sets the defaults and reads the local save files.
    static void Initialize();
    // Forgets the whole record, files untouched: every value as a new manager has it before
    // Initialize.
    void Clear();

    // Profile, identity and settings.
    const char* GetEmail() const { return m_profile.email; }
    // Keeps at most 62 characters of the identifier.
    void SetDeviceId(const char* deviceId);
    const char* GetDeviceId() const { return m_profile.deviceId; }
    // Keeps at most 62 characters; null clears it.
    void SetEmail(const char* email);
    // Clears the whole account password.
    void ClearPassword();
    const char* GetNickname() const { return m_profile.nickname; }
    // Keeps at most 41 characters; null clears it.
    void SetNickname(const char* nickname);
    // The web-notice panel: the last notice index seen, and the wall-clock time until which
    // the panel stays hidden.
    int32_t GetLastNoticeIndex() const { return m_profile.words[ProfileBlock::kNoticeWord]; }
    void SetLastNoticeIndex(int32_t index) { m_profile.words[ProfileBlock::kNoticeWord] = index; }
    double GetNoticeHideUntil() const { return m_profile.timeValue; }
    void SetNoticeHideUntil(double seconds) { m_profile.timeValue = seconds; }
    // Seconds a stage-rank cache file stays fresh.
    int32_t GetStageRankRefresh() const { return m_profile.words[ProfileBlock::kStageRankRefreshWord]; }
    void SetStageRankRefresh(int32_t seconds) { m_profile.words[ProfileBlock::kStageRankRefreshWord] = seconds; }
    // Below 2 while the social hub may still ask for the cross promotion; 2 once it was shown.
    uint8_t GetCrossPromotionState() const { return m_profile.spareByte; }
    void SetCrossPromotionState(uint8_t value) { m_profile.spareByte = value; }
    // Whether presents may be sent, as the log-in reply said.
    bool IsGiftEnabled() const { return m_socialFlag != 0; }
    void SetGiftEnabled(bool enabled) { m_socialFlag = enabled ? 1 : 0; }
    // The first-launch language choice; saved with the soft data.
    bool IsLanguageChosen() const { return m_softFlags[0] != 0; }
    void SetLanguageChosen(bool chosen) { m_softFlags[0] = chosen ? 1 : 0; }
    // The server's per-skill values (indexes 0-10; others read 0 and are not stored).
    int32_t GetServerSkillValue(int index) const;
    void SetServerSkillValue(int index, int32_t value);
    void SetUserSeq(int32_t seq);
    int32_t GetUserSeq() const;
    // 0 e-mail account, 1 guest play, 2 publisher-platform account.
    static constexpr int32_t kGuestLogin = 1;
    bool IsGuest() const { return GetLoginType() == kGuestLogin; }
    int32_t GetLoginType() const { return m_profile.words[ProfileBlock::kLoginTypeWord]; }
    void SetLoginType(int32_t type) { m_profile.words[ProfileBlock::kLoginTypeWord] = type; }
    // Counts towards the store-review prompt.
    int32_t GetReviewCounter() const { return m_profile.words[ProfileBlock::kReviewCounterWord]; }
    void SetReviewCounter(int32_t count) { m_profile.words[ProfileBlock::kReviewCounterWord] = count; }
    // The device's push token as the start-up scene found it; null clears it. At most 499
    // characters are kept.
    void SetPushDeviceToken(const char* token);
    const char* GetPushDeviceToken() const { return m_pushDeviceToken; }
    // The flag word: 1 a battle with a chosen friend, 4 a co-op attack joined, 8 read by the tutorial.
    void SetFlagBits(int32_t bits);
    int32_t GetFlagBits() const { return m_profile.words[ProfileBlock::kFlagBitsWord]; }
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
    // The server's event mask: bit n marks menu entries that carry an event.
    uint64_t GetEventBits() const { return m_featureBits; }
    void SetEventBits(uint64_t bits) { m_featureBits = bits; }
    // The invite-reward switch of the event information.
    bool GetPopupInviteReward() const { return m_popupInviteReward != 0; }
    void SetPopupInviteReward(bool on) { m_popupInviteReward = on ? 1 : 0; }
    // The day of the month on which the player chose not to see the event page again.
    int32_t GetNotTodayDay() const { return m_profile.worldEvents.GetNotTodayDay(); }
    void SetNotTodayDay(int32_t day) { m_profile.worldEvents.SetNotTodayDay(day); }
    int32_t GetInviteCount() const { return m_inviteCount; }
    void SetInviteCount(int32_t count) { m_inviteCount = count; }
    // High byte the currency kind, low 24 bits the amount.
    int32_t* GetDeckOpenPrices() { return m_deckOpenPrices; }
    int32_t* GetInventoryOpenPrices() { return m_inventoryOpenPrices; }
    void SetDefenceMode(bool on) { m_defenceMode = on ? 1 : 0; }
    // The co-op view's friends notice: on at every start, never saved.
    bool IsFriendsAlertOn() const { return m_friendsAlertOn; }
    void SetFriendsAlertOn(bool on) { m_friendsAlertOn = on; }
    // The kind of product list the currency shop asks for; the shop resets it before asking.
    void ResetShopRequestType() { m_shopRequestType = 0; }
    int32_t GetShopRequestType() const { return m_shopRequestType; }
    void SetDefenceStage(bool on) { m_defenceStage = on ? 1 : 0; }
    bool IsDefenceBattle() const { return m_defenceMode || m_defenceStage; }
    // The defence-type-stage flag alone.
    bool IsDefenceStage() const { return m_defenceStage != 0; }
    // The chosen defence stage and the handle of its last refusal banner.
    DefenceModeState* GetDefenceModeState() { return &m_defenceModeState; }
    // The hero's maximum level, or 0 when there is no hero record.
    int32_t HeroMaximumLevel() const;
    // Whether the result screen offers to thank the friends whose support was used.
    bool IsSupportThanksOn() const { return m_supportThanksOn; }
    void SetSupportThanksOn(bool on) { m_supportThanksOn = on; }
    // The defence stage the player has reached.
    int32_t GetDefenceProgress() const { return m_defenceProgress; }
    void SetDefenceProgress(int32_t stage) { m_defenceProgress = stage; }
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
    // The hero's sex, -1 before the player chose a hero; value and plain copy.
    void SetHeroSex(int32_t sex);
    // Indexes 0-5; others are ignored.
    void SetHeroUpgradeLevel(int index, int32_t level);
    // A `secondsToNextCharge` of -1 leaves the next charge time as it is.
    void SetSoul(int32_t soul, int32_t bonusSoul, int32_t maxSoul, int32_t secondsToNextCharge);
    void SetSocialPoints(int32_t mine, int32_t maximum, int32_t today, int32_t maximumPerDay);
    void SetMyPoints(int32_t points) { m_values.socialPoints = points; }
    void SetSocialPointTable(const int32_t* points, int count);
    // The points each way of earning them gives; empty when none was received.
    const std::vector<int32_t>& GetSocialPointTable() const { return m_socialPointTable; }

    // Slots and stage masks.
    // Null unless 0 <= index < 12.
    ArmySlot* GetArmy(int index);
    // Null unless 0 <= index < 11.
    SkillSlot* GetSkill(int index);
    // Null for a page that does not exist.
    InventoryRecord* GetInventory(int page) { return m_items.GetPage(page); }
    // First item of any kind with that database number, or null.
    ItemData* FindItemBySeq(int32_t databaseSequenceNumber) { return m_items.FindBySeq(databaseSequenceNumber); }
    // Replaces the pet of the same type, else appends.
    void SetPet(const PetRecord& pet) { m_pets.Set(pet); }
    // First pet whose selected byte is set, or null.
    PetRecord* GetSelectedPet() { return m_pets.GetSelected(); }
    uint64_t GetWorldClearBits(int world) const;
    void SetWorldClearBit(int world, int stage);

    // Items by kind (0-6) and the items gained but not yet placed.
    int32_t GetItemCountOfKind(int kind) const { return m_items.GetCountOfKind(kind); }
    int32_t GetItemCount() const { return m_items.GetCount(); }
    // Null for a kind outside 0-6 or n outside its list.
    ItemData* GetItem(int kind, int n) { return m_items.Get(kind, n); }
    // Copies the item into its kind's list, ordered by the sort field (equal values keep
    // their order); an equipped copy is hung on the hero's slot for its kind.
    void AddItem(const ItemData& item, bool isNew) { m_items.Add(item, isNew); }
    void DeleteItem(ItemData* item) { m_items.Delete(item); }
    // Takes the item out of its list without freeing it; the caller owns it.
    std::unique_ptr<ItemData> RemoveItemBySeq(int32_t databaseSequenceNumber);
    void ClearInventory() { m_items.Clear(); }
    // Zeroes every bag page record (capacity included).
    void ClearInventories() { m_items.ClearPages(); }
    // Then saves.
    void RenumberItemSlots();
    // Option adjectives and the property's base name, at most 63 characters.
    void RefreshItemNames() { m_items.RefreshNames(); }
    void AddIncomingItem(const ItemData& item) { m_items.AddIncoming(item); }
    ItemData* FindIncomingItem(int slot) { return m_items.FindIncoming(slot); }
    ItemData* FindIncomingItemBySeq(int32_t databaseSequenceNumber)
    {
        return m_items.FindIncomingBySeq(databaseSequenceNumber);
    }
    bool RemoveIncomingItem(int32_t databaseSequenceNumber) { return m_items.RemoveIncoming(databaseSequenceNumber); }
    void DeleteIncomingItemBySeq(int32_t databaseSequenceNumber) { RemoveIncomingItem(databaseSequenceNumber); }
    void ClearIncomingItems() { m_items.ClearIncoming(); }
    int32_t GetIncomingItemCount() const { return m_items.GetIncomingCount(); }
    // Puts incoming items on the free positions of every page, then saves.
    void PlaceIncomingItems();

    // Pets.
    PetRecord* FindPet(int petType) { return m_pets.Find(petType); }
    PetRecord* GetPetAt(int index) { return m_pets.GetAt(index); }
    int32_t GetPetCount() const { return m_pets.GetCount(); }
    void RemovePet(int petType) { m_pets.Remove(petType); }
    void ClearPets() { m_pets.Clear(); }
    // A type of 0 or less selects none; false when no pet has the type. Saves the soft data.
    bool SelectPet(int petType);
    int16_t GetSelectedPetType() const { return m_pets.GetSelectedType(); }

    // Stage progress and world flags.
    void SetStageInfo(const StageProgress& progress);
    StageProgress* FindStageInfo(int world, int stage);
    bool GetWorldFlag(int world) const;
    void SetWorldFlag(int world, bool on);
    bool GetSecondWorldFlag(int world) const;
    void SetSecondWorldFlag(int world, bool on);
    // The difficulty the stage screens work in: 0 normal, 1 hard, 2 chaos.
    int GetCurrentMode() const { return m_currentMode; }
    void SetCurrentMode(int mode) { m_currentMode = mode; }
    // The last world index that has hard / chaos stages; -1 for none.
    int GetHardModeMaxWorld() const { return m_profile.worldEvents.GetHellWorldEnabled(); }
    int GetChaosModeMaxWorld() const { return m_profile.worldEvents.GetChaosWorldEnabled(); }
    // Hard mode opens with every normal stage at three stars, chaos with every hard one
    // (worlds 0-99; the world flags hold them).
    bool IsHardModeOpened(int world) const { return GetWorldFlag(world); }
    void SetHardModeOpened(int world) { SetWorldFlag(world, true); }
    bool IsChaosModeOpened(int world) const { return GetSecondWorldFlag(world); }
    void SetChaosModeOpened(int world) { SetSecondWorldFlag(world, true); }

    // The battle being played.
    void BeginBattle(int world, int stage);
    BattleRecord* GetBattle() { return &m_battle; }
    // Positive gains scaled by the stage map's reward factor, rounded up.
    void AddBattleExp(int32_t exp);
    void AddBattleSecondGain(int32_t gain);
    // Capped at 99999.
    void AddBattleBlue(int32_t blue);
    int32_t GetBattleBlue() const { return m_battleBlue; }
    // The friend of the friend battle being played or checked: its user sequence number.
    void SetVsFriendSeq(int32_t seq) { m_vsFriendSeq = seq; }
    int32_t GetVsFriendSeq() const { return m_vsFriendSeq; }
    // The friend-battle week the server last named (sent back with the battle list); saved.
    void SetVsWeekNumber(int32_t week) { m_profile.words[ProfileBlock::kVsWeekWord] = week; }
    int32_t GetVsWeekNumber() const { return m_profile.words[ProfileBlock::kVsWeekWord]; }
    // 1 once the player opened the friend-battle page; saved.
    void SetVsSeenMarker(int32_t marker) { m_profile.words[ProfileBlock::kVsSeenWord] = marker; }
    int32_t GetVsSeenMarker() const { return m_profile.words[ProfileBlock::kVsSeenWord]; }
    // Friend battles played this week.
    void SetVsGameCount(int32_t count) { m_vsGameCount = count; }
    int32_t GetVsGameCount() const { return m_vsGameCount; }
    // The week whose last-week ranking was last received; saved with the account.
    void SetLastWeekRankWeek(int32_t week) { m_profile.words[ProfileBlock::kLastWeekRankWord] = week; }
    int32_t GetLastWeekRankWeek() const { return m_profile.words[ProfileBlock::kLastWeekRankWord]; }
    // Only while the battle runs; below 0 stores 0.
    void AddBattleDamage(int32_t damage);
    void AddSkillDamage(int32_t damage);
    int32_t GetBattleDamage() const { return m_damageDealt; }
    int32_t GetSkillDamage() const { return m_skillDamage; }
    void AddThirdBattleCounter(int32_t value);
    int32_t GetThirdBattleCounter() const { return m_thirdBattleCounter; }
    void SetBattleRunning(bool running) { m_battleRunning = running ? 1 : 0; }
    bool IsBattleRunning() const { return m_battleRunning != 0; }
    // Set while a battle scene plays, from its loading to its change of scene.
    void SetInBattle(bool inBattle) { m_inBattle = inBattle ? 1 : 0; }
    bool IsInBattle() const { return m_inBattle != 0; }
    // Item drops spawned in the current battle.
    void ResetDroppedItemCount() { m_droppedItemCount = 0; }
    int32_t GetDroppedItemCount() const { return m_droppedItemCount; }
    void CountDroppedItem() { ++m_droppedItemCount; }
    // Items one battle may drop: the start-up reply's limit.
    int32_t GetDroppedItemLimit() const { return m_itemDropMaxCount; }
    // The symbol the hero's shots are drawn with in this battle.
    void SetHeroShotSymbol(int32_t symbol) { m_heroShotSymbol = symbol; }
    int32_t GetHeroShotSymbol() const { return m_heroShotSymbol; }
    // Blue for one more use of a skill (0-10) once its stored uses are spent; 0 without its record.
    int32_t GetSkillPrice(int skill) const;
    void SetBattleResult(int resultCode, double endTime);
    // Enemies outside 12-23 are not counted.
    void CountKill(int enemyId);
    int32_t GetKillCount(int enemyId) const;
    // Below 0 stores 0.
    void AddInfiniteScore(int32_t score);
    int32_t GetInfinityScore() const { return m_infinityScore; }
    // The hero's walking terrain: 1 level, 2 at a body angle of -10 degrees or less, 4 at +10 or
    // more, 1 added in water. Cleared when a battle begins.
    void SetWalkTerrain(int bits) { m_walkTerrain = bits; }
    int GetWalkTerrain() const { return m_walkTerrain; }
    // 1, 1.5 or 2; kept in the soft data.
    float GetGameSpeed() const { return m_gameSpeed; }
    void SetGameSpeed(float speed) { m_gameSpeed = speed; }
    void AddBlueSpentInBattle(int32_t blue) { m_blueSpentInBattle += blue; }
    int32_t GetBlueSpentInBattle() const { return m_blueSpentInBattle; }
    void ResetBlueSpentInBattle() { m_blueSpentInBattle = 0; }
    // Adds to the attack record's damage dealt; only positive amounts count.
    void AddBattleTime(int32_t damage);
    void SetAttackGame(int32_t gameIndex, int32_t maximumHp, int32_t currentHp);
    const AttackGameRecord& GetAttackGame() const { return m_attackGame; }

    // Event and offer arrays.
    void SetRestEvents(const RestEventRecord* records, int count);
    // Null when there are none.
    const RestEventRecord* GetRestEvents() const;
    int GetRestEventCount() const { return static_cast<int>(m_restEvents.size()); }
    void SetSaleOffers(const void* records, int count);
    // The 64-byte offer record, its image address (at most 255 characters) and the last word.
    void SetEventGoods(const void* record, const char* imageUrl, int32_t lastWord);
    // The event page's display mode (the reply's "eventflag"); 0 when the page is off.
    int32_t GetEventGoodsMode() const { return m_eventGoodsWord; }
    // Null when there is none.
    const EventGoods* GetEventGoods() const;
    const char* GetEventGoodsImageUrl() const { return m_eventGoodsImage; }
    const uint8_t* GetSaleOffer() const;
    // The sale-offer record at `index`; null past the records held.
    const SaleOffer* GetSaleOfferEntry(int index) const;
    // The player's count of returned friends ("userrestcnt").
    int32_t GetRestCount() const { return m_restCount; }
    void SetRestCount(int32_t count) { m_restCount = count; }
    int32_t GetItemDropMaxCount() const { return m_itemDropMaxCount; }
    void SetItemDropMaxCount(int32_t count) { m_itemDropMaxCount = count; }
    // The log-in reply's attendance day count and rewards, until the social hub shows them.
    AttendanceRecord* GetAttendance() { return &m_attendance; }
    void ClearAttendance();
    // The battle's skill-use counts, one per hero skill (0-10).
    void IncreaseUsageCounter(int index);
    const int16_t* GetUsageMirror();
    void ResetUsageCounters();
    void PushRecommendOffer(const RecommendOffer& offer);
    void RemoveRecommendOffers(int32_t inAppType);
    void ClearRecommendOffers() { m_recommendOffers.clear(); }
    const std::deque<RecommendOffer>& GetRecommendOffers() const { return m_recommendOffers; }

    // Achievement counters and marks (indexes 0-63).
    void IncreaseAchievementCounter(int conditionType);
    int32_t GetAchievementCounter(int conditionType) const;
    int32_t GetDefeatCount() const { return m_achievement.counters[0]; }
    void IncreaseDefeatCount() { ++m_achievement.counters[0]; }
    int32_t GetLotterySpinCount() const { return m_achievement.counters[kLotteryCounter]; }
    void IncreaseLotterySpinCount();
    void MarkItemSold();
    bool IsItemSold() const { return m_achievement.itemSold != 0; }
    void AddSkillPurchaseCount(int skill, int32_t count);
    int32_t GetSkillPurchaseCount(int skill) const;
    void SetAchievementDone(int index, bool save);
    void SetAchievementRewarded(int index, bool save);
    bool IsAchievementDone(int index) const;
    bool IsAchievementRewarded(int index) const;
    AchievementData* GetAchievementData() { return &m_achievement; }
    // Step of the table load: zeroes the profile copies from the level to the hero upgrades.
    void ClearProgressCopies() { m_profile.ClearProgressCopies(); }

    // Local save files. Writes are atomic: a failed one returns false and keeps the old file.
    // Writes rx_private.xml and rx_private_data.dat.
    bool Save();
    // An unreadable rx_private.xml is kept aside as "rx_private.xml.bad": the decks start
    // empty and the rest of the record loads as usual.
    bool LoadPrivateXml();
    // An unusable file is kept aside as "rx_private_data.dat.bad" and the record starts
    // afresh, with the language option the set-aside file still holds.
    void LoadPrivateData();
    // The guest account id the newest readable rx_private_data.dat set aside holds, "" for none.
    std::string ReadSetAsideGuestId() const;
    // Digits only, as the guest sign-in makes them, and short enough for the e-mail text.
    static bool IsGuestAccountId(const std::string& text);
    bool SaveSoftData();
    void LoadSoftData();
    bool SaveSupportCooldowns();
    bool LoadSupportCooldowns();
    // Expiry = the wall clock + the seconds; a known friend keeps its expiry unless `overwrite`.
    void SetSupportCooldown(int64_t friendId, double seconds, bool overwrite);
    // The expiry in wall-clock seconds, or 0.
    uint64_t FindSupportCooldown(int64_t friendId) const;
    // The equipment of the hero and the army units.
    bool SaveDeckInfo();
    // False without the file or when its check count differs (what was applied stays).
    bool LoadDeckInfo();
    bool SaveAchievementData();
    // Damaged files load as zeros; another owner's block is zeroed and saved for this one.
    void LoadAchievementData();
    // An empty text deletes the file.
    bool SavePushId(const char* text);
    // Null without a file or for an empty one.
    std::unique_ptr<char[]> LoadPushId() const;
    void DeletePushIdFile();
    // Deletes a file of the save folder when it exists; nothing before Initialize.
    void DeleteSaveFile(const char* name) const;

    // Account change: empties the collections and zeroes the progress.
    void Reset();
    // Log-out or account switch: removes local account files and starts afresh.
    void ResetLocalData();
    void ResetAccountFiles();

    // Binary save of the progress the server has not seen yet; nothing without an own
    // social user. Its items and results wait in the pending lists for the next upload.
    void SaveDataFile();
    // True when the file existed, passed its checks and was applied; a rejected file is deleted.
    bool LoadDataFile();
    void DeleteDataFile();
    bool ClearPendingBattleResults()
    {
        m_pending.ClearBattleResults();
        return true;
    }
    bool ClearPendingItems()
    {
        m_pending.ClearItems();
        return true;
    }

    int GetPendingItemCountOfKind(int kind) const { return m_pending.GetItemCountOfKind(kind); }
    // Null for a kind or position without an item.
    ItemData* GetPendingItem(int kind, int n) { return m_pending.GetItem(kind, n); }
    // Appends a copy to the kind's list (kinds 0-6).
    void AddPendingItem(int kind, const ItemData& item) { m_pending.AddItem(kind, item); }

    int GetPendingBattleResultCount() const { return m_pending.GetBattleResultCount(); }
    BattleResultRecord* GetPendingBattleResult(int n) { return m_pending.GetBattleResult(n); }
    void AddPendingBattleResult(const BattleResultRecord& result) { m_pending.AddBattleResult(result); }

    // The server's last item database number.
    int32_t GetLastItemDbSeq() const { return m_lastItemDbSeq; }
    void SetLastItemDbSeq(int32_t seq) { m_lastItemDbSeq = seq; }
    // The number a new item made on the device gets: the last one + 1.
    int32_t GetNextItemSeq() const { return m_lastItemDbSeq + 1; }
    // Gives that number and records it as the last one.
    int32_t TakeNextItemSeq() { return ++m_lastItemDbSeq; }

    int32_t GetBossPetBits() const { return m_bossPetBits; }
    void SetBossPetBits(int32_t bits) { m_bossPetBits = bits; }

    // -1 for none.
    void SetSelectedPetType(int16_t type) { m_pets.SetSelectedType(type); }

    // Blue awakening retries in a row; not saved.
    int32_t GetAwakeningRetryCount() const { return m_awakeningRetryCount; }
    void SetAwakeningRetryCount(int32_t count) { m_awakeningRetryCount = count; }

  private:
    UserDataManager();
    ~UserDataManager();
    UserDataManager& operator=(UserDataManager&&);

    void InitializeRecord();
    void ZeroAccountState();
    void CreateSaveFolder();
    void SetDefaultSlots();
    void ApplyExp(int64_t exp);
    int32_t CountLevels(uint32_t exp) const;
    bool InTable(int index) const { return index >= 0 && index < static_cast<int>(m_levelTable.size()); }
    void StoreLevelAndExp(int32_t level, int32_t exp);
    void ApplyDeviceLanguage();
    bool SaveFileExists(const char* name) const;
    void ClearAccountProfile();
    int32_t ScaleByRewardFactor(int32_t gain) const;
    void SaveAchievementCounters(int conditionType);
    std::string BuildPrivateXml() const;
    // False unless the document has a "GAMEDATA" root.
    bool ReadPrivateXml(TiXmlDocument* document) const;
    void ReadDecks(const TiXmlDocument& document);
    bool IsPrivateDataUsable(const std::vector<uint8_t>& file) const;
    void RecoverUnusablePrivateData();
    // Moves a save file out of the way ("<name>.bad", numbered when taken); the new name,
    // empty when it could not be moved.
    std::string SetAsideSaveFile(const char* name) const;
    // The whole file, or false when it is missing or cannot be read.
    bool ReadSaveFile(const char* name, std::vector<uint8_t>* bytes) const;
    bool WriteSaveFile(const char* name, const void* bytes, size_t length) const;
    void ApplyDeckEquipment(int characterId, int32_t databaseSequenceNumber, bool setOwner);

    ProfileBlock m_profile;
    PlayerValues m_values;
    ArmySlot m_army[kArmyCount];
    SkillSlot m_skills[kSkillCount];
    BattleRecord m_battle;
    ServiceInfo m_serviceInfo;
    PlayerItems m_items;
    std::vector<WorldClearMask> m_worldClearMasks;
    std::vector<StageProgress> m_stageProgress;
    PlayerPets m_pets;
    std::map<int64_t, uint64_t> m_supportCooldowns;
    std::vector<int32_t> m_levelTable;
    uint8_t m_userSeq[4] = {};
    uint8_t m_defenceMode = 0;
    bool m_friendsAlertOn = true;
    int32_t m_shopRequestType = 0;
    uint8_t m_defenceStage = 0;
    DefenceModeState m_defenceModeState;
    int32_t m_defenceProgress = 0;
    bool m_supportThanksOn = true;
    int32_t m_deckOpenPrices[kDeckOpenPriceCount] = {};
    int32_t m_inventoryOpenPrices[kInventoryOpenPriceCount] = {};
    AttackGameRecord m_attackGame;
    uint8_t m_attackGameFlag = 0;
    AchievementData m_achievement;
    char m_pushDeviceToken[500] = {};
    int32_t m_heroShotSymbol = 0;
    std::vector<RestEventRecord> m_restEvents;
    std::unique_ptr<std::array<uint8_t, 64>> m_eventGoodsOffer;
    std::vector<std::array<uint8_t, 32>> m_saleOffers;
    char m_eventGoodsImage[256] = {};
    int32_t m_eventGoodsWord = 0;
    PendingUploads m_pending;
    uint8_t m_socialFlag = 1;
    int32_t m_wordBeforeBattleCounters = 0;
    int32_t m_battleBlue = 0;
    int32_t m_vsFriendSeq = 0;
    int32_t m_vsGameCount = 0;
    int32_t m_damageDealt = 0;
    int32_t m_thirdBattleCounter = 0;
    int32_t m_skillDamage = 0;
    uint8_t m_battleRunning = 0;
    uint8_t m_inBattle = 0;
    int32_t m_droppedItemCount = 0;
    int32_t m_unitStateWord = 0;
    int32_t m_inviteCount = 0;
    int32_t m_itemDropMaxCount = 7;
    int32_t m_restCount = 0;
    AttendanceRecord m_attendance;
    int32_t m_usageCounters[kUsageCounterCount] = {};
    int16_t m_usageMirror[kUsageCounterCount] = {};
    std::string m_saveFolderPath;
    uint64_t m_featureBits = 0;
    uint8_t m_popupInviteReward = 0;
    int32_t m_lastItemDbSeq = -1;
    int32_t m_serverSkillValues[kServerSkillValueCount] = {};
    int32_t m_blueSpentInBattle = 0;
    int32_t m_killCounts[kKillCounterCount] = {};
    int32_t m_infinityScore = 0;
    int m_walkTerrain = 0;
    std::vector<int32_t> m_socialPointTable;
    std::deque<RecommendOffer> m_recommendOffers;
    int16_t m_petCombineEnable = 0;
    float m_gameSpeed = 1.0f;
    int m_currentMode = 0;
    uint8_t m_softFlags[2] = {0, 1};
    int32_t m_bossPetBits = 0;
    int32_t m_awakeningRetryCount = 0;
    int32_t m_localeFlag = 0;
    bool m_recoveringPrivateData = false;
};
