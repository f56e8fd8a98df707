// The player record's stage progress, world flags, battle record, offers and achievement counters.
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"

#include <algorithm>

#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// Tracks stage progress, world flags, the running battle's gains, offers and achievement counters
// in the player record. BeginBattle zeroes the battle totals, the Add methods then raise them
// within fixed limits, and SetBattleResult closes the record and may void its experience. Offers
// arrive as raw records that are copied into owned storage and handed out as pointers. Achievement
// changes go into m_achievement first, are then saved, and for counters the AchievementManager is
// asked which achievements are newly complete.
constexpr int kWorldFlagCount = 100;
constexpr int kSecondWorldFlags = 100;
constexpr int kItemSoldCondition = 14;
constexpr int kSkillPurchaseCondition = 15;
constexpr int kLotteryCondition = 16;
constexpr size_t kSaleOfferBytes = 32;
constexpr size_t kEventGoodsBytes = 64;

bool IsWorldIndex(int world)
{
    return world >= 0 && world < kWorldFlagCount;
}

// Adds in 64 bits so that the sum cannot overflow, then clamps it to 0 and INT32_MAX. 5 and -8
// give 0, and INT32_MAX and 10 stay at INT32_MAX.
int32_t AddNotBelowZero(int32_t value, int32_t delta)
{
    const int64_t sum = static_cast<int64_t>(value) + delta;
    return sum < 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

// Replaces the target with count records of Bytes bytes each. The source must hold count * Bytes
// bytes; with 32-byte records, record 2 starts at offset 64. A null source or a count of 0 or less
// leaves the target empty.
template <size_t Bytes>
void CopyRecords(std::vector<std::array<uint8_t, Bytes>>* target, const void* records, int count)
{
    target->clear();
    if (!records || count <= 0)
        return;
    const uint8_t* source = static_cast<const uint8_t*>(records);
    target->resize(static_cast<size_t>(count));
    for (size_t i = 0; i < target->size(); ++i)
        std::memcpy((*target)[i].data(), source + i * Bytes, Bytes);
}

} // namespace

// Also sets the world's clear bit for the stage. An existing entry for the same world and stage is
// overwritten, so this method adds no second one.
void UserDataManager::SetStageInfo(const StageProgress& progress)
{
    SetWorldClearBit(progress.world, progress.stage);
    if (StageProgress* existing = FindStageInfo(progress.world, progress.stage))
        *existing = progress;
    else
        m_stageProgress.push_back(progress);
}

StageProgress* UserDataManager::FindStageInfo(int world, int stage)
{
    for (StageProgress& progress : m_stageProgress) {
        if (progress.world == world && progress.stage == stage)
            return &progress;
    }
    return nullptr;
}

bool UserDataManager::GetWorldFlag(int world) const
{
    return IsWorldIndex(world) && m_profile.worldFlags.Bytes()[world] != 0;
}

void UserDataManager::SetWorldFlag(int world, bool on)
{
    if (IsWorldIndex(world))
        m_profile.worldFlags.Bytes()[world] = on ? 1 : 0;
}

bool UserDataManager::GetSecondWorldFlag(int world) const
{
    // Both sets of flags share one byte array, the second starting at byte 100. World 5 uses bytes
    // 5 and 105.
    return IsWorldIndex(world) && m_profile.worldFlags.Bytes()[kSecondWorldFlags + world] != 0;
}

void UserDataManager::SetSecondWorldFlag(int world, bool on)
{
    if (IsWorldIndex(world))
        m_profile.worldFlags.Bytes()[kSecondWorldFlags + world] = on ? 1 : 0;
}

// Starts from zero so that nothing of the last battle counts again. Kill counts, the infinity
// score and the attack game record are not reset here.
void UserDataManager::BeginBattle(int world, int stage)
{
    m_battle = BattleRecord{};
    m_battle.world = world;
    m_battle.stage = stage;
    m_battleBlue = m_damageDealt = m_thirdBattleCounter = m_skillDamage = 0;
    // Incoming items that were not placed before this point are lost.
    ClearIncomingItems();
    m_unitStateWord = 0;
    m_walkTerrain = 0;
    m_battleRunning = 1;
}

int32_t UserDataManager::ScaleByRewardFactor(int32_t gain) const
{
    const double scaled = std::ceil(static_cast<double>(gain) * StageMapData::GetInstance()->GetRewardFactor());
    return static_cast<int32_t>(scaled);
}

void UserDataManager::AddBattleExp(int32_t exp)
{
    if (exp > 0)
        m_battle.exp = AddNotBelowZero(m_battle.exp, ScaleByRewardFactor(exp));
}

void UserDataManager::AddBattleSecondGain(int32_t gain)
{
    if (gain > 0)
        m_battle.secondGain = AddNotBelowZero(m_battle.secondGain, ScaleByRewardFactor(gain));
}

// A negative amount spends blue. The total stays between 0 and kMaximumBattleBlue.
void UserDataManager::AddBattleBlue(int32_t blue)
{
    m_battleBlue = std::min(AddNotBelowZero(m_battleBlue, blue), static_cast<int32_t>(kMaximumBattleBlue));
}

void UserDataManager::AddBattleDamage(int32_t damage)
{
    // Damage counts only once BeginBattle has set the running mark.
    if (m_battleRunning)
        m_damageDealt = AddNotBelowZero(m_damageDealt, damage);
}

void UserDataManager::AddSkillDamage(int32_t damage)
{
    if (m_battleRunning)
        m_skillDamage = AddNotBelowZero(m_skillDamage, damage);
}

// Unlike the two damage totals, this one also changes while no battle is running.
void UserDataManager::AddThirdBattleCounter(int32_t value)
{
    m_thirdBattleCounter = AddNotBelowZero(m_thirdBattleCounter, value);
}

// The counters cover kKillCounterCount consecutive ids from kFirstCountedEnemy on. Kills of other
// enemies are ignored, and GetKillCount answers 0 for them.
void UserDataManager::CountKill(int enemyId)
{
    if (enemyId >= kFirstCountedEnemy && enemyId < kFirstCountedEnemy + kKillCounterCount)
        ++m_killCounts[enemyId - kFirstCountedEnemy];
}

int32_t UserDataManager::GetKillCount(int enemyId) const
{
    if (enemyId < kFirstCountedEnemy || enemyId >= kFirstCountedEnemy + kKillCounterCount)
        return 0;
    return m_killCounts[enemyId - kFirstCountedEnemy];
}

void UserDataManager::AddInfiniteScore(int32_t score)
{
    m_infinityScore = AddNotBelowZero(m_infinityScore, score);
}

// Call this after the last AddBattleExp, because experience added later would escape the check
// below.
void UserDataManager::SetBattleResult(int resultCode, double endTime)
{
    m_battle.resultCode = static_cast<uint8_t>(resultCode);
    m_battle.endTime = endTime;
    const int32_t level = GetLevel();
    const int32_t maximum = HeroMaximumLevel();
    // At the maximum level, or at a level for which InTable fails, the battle gives no experience.
    // A maximum of 0 or less switches the first test off.
    if ((maximum > 0 && level >= maximum) || !InTable(level))
        m_battle.exp = 0;
}

// Adds to the damage of the attack game record, not to a time. SetAttackGame sets that sum back to
// 0, so it has to come first.
void UserDataManager::AddBattleTime(int32_t damage)
{
    if (damage > 0)
        m_attackGame.damageDealt += damage;
}

void UserDataManager::SetAttackGame(int32_t gameIndex, int32_t maximumHp, int32_t currentHp)
{
    m_attackGame.gameIdx = gameIndex;
    m_attackGame.hpMax = maximumHp;
    m_attackGame.hpIs = currentHp;
    m_attackGame.damageDealt = 0;
}

void UserDataManager::SetRestEvents(const RestEventRecord* records, int count)
{
    m_restEvents.clear();
    if (records && count > 0)
        m_restEvents.assign(records, records + count);
}

const RestEventRecord* UserDataManager::GetRestEvents() const
{
    // Points into the stored list, so the pointer is good only until the next SetRestEvents.
    return m_restEvents.empty() ? nullptr : m_restEvents.data();
}

void UserDataManager::SetSaleOffers(const void* records, int count)
{
    CopyRecords<kSaleOfferBytes>(&m_saleOffers, records, count);
}

const uint8_t* UserDataManager::GetSaleOffer() const
{
    return m_saleOffers.empty() ? nullptr : m_saleOffers.front().data();
}

const SaleOffer* UserDataManager::GetSaleOfferEntry(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_saleOffers.size()))
        return nullptr;
    // Views the stored 32 bytes as a SaleOffer, so that type must match the layout of the records
    // given to SetSaleOffers.
    return reinterpret_cast<const SaleOffer*>(m_saleOffers[index].data());
}

const EventGoods* UserDataManager::GetEventGoods() const
{
    return m_eventGoodsOffer ? reinterpret_cast<const EventGoods*>(m_eventGoodsOffer->data()) : nullptr;
}

// Replaces the offer, its image and its word together. A null record leaves no offer, but the
// image and the word are still set. The record must not point into the stored offer, which is
// freed before the copy.
void UserDataManager::SetEventGoods(const void* record, const char* imageUrl, int32_t lastWord)
{
    m_eventGoodsOffer.reset();
    if (record) {
        m_eventGoodsOffer = std::make_unique<std::array<uint8_t, kEventGoodsBytes>>();
        std::memcpy(m_eventGoodsOffer->data(), record, kEventGoodsBytes);
    }
    // Zeroing first and copying one byte less than the size keeps the text terminated even when
    // the address is cut.
    std::memset(m_eventGoodsImage, 0, sizeof m_eventGoodsImage);
    if (imageUrl)
        std::strncpy(m_eventGoodsImage, imageUrl, sizeof m_eventGoodsImage - 1);
    m_eventGoodsWord = lastWord;
}

void UserDataManager::ClearAttendance()
{
    m_attendance = AttendanceRecord{};
}

void UserDataManager::IncreaseUsageCounter(int index)
{
    if (index >= 0 && index < kUsageCounterCount)
        ++m_usageCounters[index];
}

void UserDataManager::ResetUsageCounters()
{
    std::fill(std::begin(m_usageCounters), std::end(m_usageCounters), 0);
    std::fill(std::begin(m_usageMirror), std::end(m_usageMirror), 0);
}

// An unknown skill also costs 0, so the result does not tell it from a free one.
int32_t UserDataManager::GetSkillPrice(int skill) const
{
    // The skill record's price of one use in blue.
    const SkillProperty* record = GameDataTable::GetInstance()->GetSkill(skill);
    return record ? record->value3 : 0;
}

// Refreshes the 16-bit copy on each call. Later increases show up in the returned array only after
// another call.
const int16_t* UserDataManager::GetUsageMirror()
{
    for (int i = 0; i < kUsageCounterCount; ++i)
        m_usageMirror[i] = static_cast<int16_t>(m_usageCounters[i]);
    return m_usageMirror;
}

void UserDataManager::PushRecommendOffer(const RecommendOffer& offer)
{
    m_recommendOffers.push_back(offer);
}

// PushRecommendOffer does not look for duplicates, so several offers can share a type; they all
// go.
void UserDataManager::RemoveRecommendOffers(int32_t inAppType)
{
    m_recommendOffers.erase(
        std::remove_if(m_recommendOffers.begin(), m_recommendOffers.end(),
                       [inAppType](const RecommendOffer& offer) { return offer.inAppType == inAppType; }),
        m_recommendOffers.end());
}

// Changes memory only; SaveAchievementCounters has to follow to write the file and test for
// completion. Types outside 12 to 23 are ignored.
void UserDataManager::IncreaseAchievementCounter(int conditionType)
{
    const int index = conditionType - AchievementData::kFirstCounterType;
    if (conditionType >= 12 && conditionType <= 23)
        ++m_achievement.counters[index];
}

int32_t UserDataManager::GetAchievementCounter(int conditionType) const
{
    const int index = conditionType - AchievementData::kFirstCounterType;
    return index >= 0 && index < AchievementData::kCounterCount ? m_achievement.counters[index] : 0;
}

// The counters must already be raised when this is called, since it writes them and then has the
// manager look at this condition type.
void UserDataManager::SaveAchievementCounters(int conditionType)
{
    SaveAchievementData();
    AchievementManager::GetInstance()->FindNewlyCompleted(conditionType);
}

void UserDataManager::IncreaseLotterySpinCount()
{
    ++m_achievement.counters[kLotteryCounter];
    SaveAchievementCounters(kLotteryCondition);
}

void UserDataManager::MarkItemSold()
{
    // Only the first sale changes anything, so later ones cost neither a write nor a completion
    // check.
    if (m_achievement.itemSold)
        return;
    m_achievement.itemSold = 1;
    SaveAchievementCounters(kItemSoldCondition);
}

void UserDataManager::AddSkillPurchaseCount(int skill, int32_t count)
{
    if (skill < 0 || skill >= AchievementData::kSkillCount)
        return;
    m_achievement.skillPurchases[skill] += count;
    SaveAchievementCounters(kSkillPurchaseCondition);
}

int32_t UserDataManager::GetSkillPurchaseCount(int skill) const
{
    return skill >= 0 && skill < AchievementData::kSkillCount ? m_achievement.skillPurchases[skill] : 0;
}

// Marks both the manager's achievement and the saved record. With save false a caller can set
// several marks and write the file once at the end.
void UserDataManager::SetAchievementDone(int index, bool save)
{
    if (index < 0 || index >= AchievementData::kAchievementCount)
        return;
    AchievementManager::GetInstance()->Complete(index);
    m_achievement.marks[index].done = 1;
    if (save)
        SaveAchievementData();
}

void UserDataManager::SetAchievementRewarded(int index, bool save)
{
    if (index < 0 || index >= AchievementData::kAchievementCount)
        return;
    AchievementManager::GetInstance()->SetRewarded(index);
    m_achievement.marks[index].rewarded = 1;
    // A reward implies completion, so the done mark is set as well, even if SetAchievementDone was
    // never called.
    m_achievement.marks[index].done = 1;
    if (save)
        SaveAchievementData();
}

bool UserDataManager::IsAchievementDone(int index) const
{
    return index >= 0 && index < AchievementData::kAchievementCount && m_achievement.marks[index].done != 0;
}

bool UserDataManager::IsAchievementRewarded(int index) const
{
    return index >= 0 && index < AchievementData::kAchievementCount && m_achievement.marks[index].rewarded != 0;
}
