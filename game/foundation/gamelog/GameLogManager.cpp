/*
 * Turns game events into log records. Each logging method returns early when m_enabled is off;
 * otherwise it fills a GameLogRecord with named fields and finishes with Send, whose two numbers
 * tell the events apart. Purchases are additionally reported to VtAdtrace. The patch timer has to
 * be started and then stopped before LogLogin if the login record is to carry the measured time.
 * The helpers at the top translate game values into the short codes and lists that the records
 * use.
 */
#include "game/foundation/gamelog/GameLogManager.h"

#include "engine/platform/device/VtAdtrace.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTimer.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/gamelog/GameLogRecord.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Worlds from this number on are special battles: they get play mode "S" and take their soul cost
// from the attack-game record instead of the stage table.
constexpr int kFirstSpecialWorld = 101;
constexpr int kAppStoreMarket = 30;
constexpr int kPlayStoreMarket = 31;
// These two values serve both as the branch selector in the purchase code and as the second number
// given to Send.
constexpr int kPaidWithMoney = 1;
constexpr int kPaidWithCurrency = 2;

// World 100 still gives "A"; 101 is the first to give "S".
const char* PlayMode(int world)
{
    return world < kFirstSpecialWorld ? "A" : "S";
}

// An unknown value yields an empty text rather than null, so the record still gets a valid string.
const char* SupportCode(int support)
{
    switch (support) {
    case 2:
        return "Y";
    case 1:
        return "N";
    case 0:
        return "Z";
    default:
        return "";
    }
}

// Of the indexes from 0 up, only 0 to 11 reach the store check. Index 12, 150 or 207 gives "O"
// whatever the store, and so does an unknown market code.
const char* Market(int productIndex)
{
    if (productIndex >= 200 || productIndex % 100 >= 12 || productIndex >= 100)
        return "O";
    const int code = VtDevice_GetMarketCode();
    return code == kAppStoreMarket ? "A" : code == kPlayStoreMarket ? "G" : "O";
}

// Hundredths for a fractional price (0.99 -> 99), a whole price as it is (3 -> 3).
int PayAmount(float price)
{
    // Rounding matters because a float price can lie just under its decimal value: 4.99f is about
    // 4.9899998, so a plain cast after multiplying would give 498 instead of 499.
    if (price != std::floor(price))
        return static_cast<int>(std::lround(price * 100.0));
    return static_cast<int>(price);
}

// Returns text because it is passed straight on as an action value; index 3 gives "100". Null
// outside 1 to 6 tells the caller to report no action.
const char* GemAmount(int productIndex)
{
    static const char* const kGems[] = {"30", "50", "100", "300", "500", "1000"};
    return productIndex >= 1 && productIndex <= 6 ? kGems[productIndex - 1] : nullptr;
}

// The table starts at product 207, so 209 reads entry 2, "150000". Null outside 207 to 211 means
// that there is nothing to report.
const char* GoldAmount(int productIndex)
{
    static const char* const kGold[] = {"10000", "50000", "150000", "330000", "600000"};
    return productIndex >= 207 && productIndex <= 211 ? kGold[productIndex - 207] : nullptr;
}

// Appends "<first>%d<joint>%d" of (a, b) to a list whose later entries start with `separator`.
void AppendPair(std::string* list, const char* separator, const char* joint, int a, int b)
{
    // Two ints take at most 11 characters each, so 48 bytes leave ample room for the one- and
    // two-character separators used here; snprintf would cut a longer entry.
    char entry[48];
    // The separator depends on the list being empty, not on a being 0, so a list whose first items
    // were skipped does not begin with a separator. The pairs (0, 3) and (1, 5) with ", " and "_"
    // give "0_3, 1_5".
    std::snprintf(entry, sizeof(entry), "%s%d%s%d", list->empty() ? "" : separator, a, joint, b);
    *list += entry;
}

// Maps kinds 0 to 4 to 1, 3, 100, 2 and 101. LogItemEvent uses the result both to choose its
// fields and as the second number of Send; any other kind gives 0, for which it adds no spent or
// gained amounts.
int ItemEventDetail(int kind)
{
    static const int kDetails[] = {1, 3, 100, 2, 101};
    return kind >= 0 && kind <= 4 ? kDetails[kind] : 0;
}

// Halves round away from zero: 124 gives 12, 125 gives 13 and -125 gives -13.
int RoundedTenth(int value)
{
    return static_cast<int>(std::lround(value / 10.0));
}

} // namespace

GameLogManager* GameLogManager::GetInstance()
{
    static GameLogManager* instance = new GameLogManager();
    return instance;
}

// The returned pointer refers to the manager's own buffer, which the next call overwrites. Copy
// the text if it has to last longer.
const char* GameLogManager::MakeTimeString()
{
    VtLocalDate date;
    VtTimer::GetLocalDate(&date);
    std::snprintf(m_timeText, sizeof(m_timeText), "%04d-%02d-%02d %02d:%02d:%02d", date.year, date.month, date.day,
                  date.hour, date.minute, static_cast<int>(date.second));
    return m_timeText;
}

void GameLogManager::GetLocaleId(char (&buffer)[kLocaleBufferSize]) const
{
    // Starting from zeros matters because the copy below has a fixed length: behind a short
    // identifier it brings zeros, not leftover stack bytes. The copied length must also stay
    // within these 64 bytes.
    char full[64] = {};
    VtDevice_GetLocaleIdentifier(full, sizeof(full));
    // A length equal to the buffer size is already too long, since one byte is needed for the
    // terminator.
    if (std::strlen(full) >= kLocaleBufferSize)
        VtDebug_Log("GameLogManager : locale identifier cut to %d characters", kLocaleBufferSize - 1);
    std::memcpy(buffer, full, kLocaleBufferSize - 1);
    // Needed when the identifier was cut, as the copied bytes then contain no terminator.
    buffer[kLocaleBufferSize - 1] = '\0';
}

void GameLogManager::StartPatchTimer()
{
    // Zero means not started, so only the first call sets the start and repeated calls do not
    // shorten the measured time.
    if (m_patchStart == 0.0)
        m_patchStart = VtTimer::GetCurrentTime();
}

void GameLogManager::StopPatchTimer()
{
    // Does nothing before the timer has started. The start is kept, so a second stop measures
    // again from the same start and replaces the earlier result with a longer one.
    if (m_patchStart > 0.0)
        m_patchTime = VtTimer::GetCurrentTime() - m_patchStart;
}

void GameLogManager::LogLogin()
{
    if (!m_enabled)
        return;
    // The temporary record lives until the end of the full expression, which is why the whole
    // chain up to Send can run on it. The cast drops the fraction, so a patch time of 12.9 is
    // logged as 12.
    GameLogRecord().MyBlue().MyGold().MyBerry().Int("patchtime", static_cast<int>(m_patchTime)).Send(1, 2);
}

void GameLogManager::LogLogout()
{
    if (m_enabled)
        GameLogRecord().Send(1, 3);
}

void GameLogManager::LogDevice()
{
    if (m_enabled)
        GameLogRecord().Int("device", 1).Send(1, 200);
}

void GameLogManager::LogPurchase(int productIndex, int blue, int gold, int berry, float price)
{
    if (!m_enabled)
        return;
    // The sign of blue selects the kind of purchase: a negative value is blue spent, zero or more
    // is blue received for money.
    const int detail = blue < 0 ? kPaidWithCurrency : kPaidWithMoney;
    GameLogRecord record;
    record.Int("itemidx", productIndex).Text("market", Market(productIndex));
    if (detail == kPaidWithMoney) {
        record.Int("payamount", PayAmount(price)).Int("getblue", blue).Int("getgold", gold).Int("getberry", berry);
    } else {
        // The sign is turned so that the log holds a positive cost: blue of -30 is written as
        // useblue 30 with getblue 0. The price is not logged in this branch.
        record.Int("useblue", -blue).Int("usegold", 0).Int("useberry", 0).Int("getblue", 0);
        record.Int("getgold", gold).Int("getberry", berry);
    }
    record.Level().MyBlue().MyGold().MyBerry().Send(2, detail);
    ReportPurchaseToAdtrace(detail, productIndex, price);
}

// Called only from LogPurchase, after its enabled check. A money purchase reports the payment and,
// for products 1 to 6, a gem action; a currency purchase reports a gold action for products 207 to
// 211 and otherwise nothing.
void GameLogManager::ReportPurchaseToAdtrace(int detailId, int productIndex, float price) const
{
    VtAdtrace* adtrace = VtAdtrace::GetInstance();
    if (detailId == kPaidWithMoney) {
        char amount[32];
        std::snprintf(amount, sizeof(amount), "%.2f", price / 100.0);
        adtrace->ReportInAppPurchase("USD", amount);
        if (const char* gems = GemAmount(productIndex))
            adtrace->ReportAction("GEM", gems);
    } else if (const char* gold = GoldAmount(productIndex)) {
        adtrace->ReportAction("GOLD", gold);
    }
}

void GameLogManager::LogStageStart(int world, int stage, int petIndex)
{
    if (!m_enabled)
        return;
    // Special battles spend what their record names: its first integer.
    int soulCost = UserDataManager::GetInstance()->GetAttackGame().gameIdx;
    // Ordinary worlds replace the special-battle cost with the one from the stage table. A stage
    // missing there is logged with cost 0 and a debug message, but its start event is still sent.
    if (world < kFirstSpecialWorld) {
        const StageRecord* record = StageTable::GetInstance()->FindStage(world, stage);
        soulCost = record ? record->soulCost : 0;
        if (!record)
            VtDebug_Log("GameLogManager : no stage %d-%d", world, stage);
    }
    GameLogRecord record;
    record.Int("world", world).Int("stage", stage).Text("playmode", PlayMode(world)).Int("petidx", petIndex);
    record.MyBlue().MyGold().Int("useberry", soulCost).Level().Exp().Send(3, 1);
}

void GameLogManager::LogStageResult(int world, int stage, int win, int getGold, int getExp, int playTime, int petIndex,
                                    int gameScore, int spellScore, int timeScore, int multiple, int score,
                                    const int* skillCounts, int support1, int support2, int getBlue)
{
    if (!m_enabled)
        return;
    std::string usedSkills;
    // A null skillCounts gives an empty list; otherwise it must hold kSkillSlots entries. Unused
    // slots are left out while the others keep their slot number, so counts beginning 0, 2, 1 with
    // zeros after them give "1-2,2-1".
    for (int slot = 0; skillCounts && slot < kSkillSlots; ++slot)
        if (skillCounts[slot] >= 1)
            AppendPair(&usedSkills, ",", "-", slot, skillCounts[slot]);
    GameLogRecord record;
    record.Int("world", world).Int("stage", stage).Text("result", win >= 1 ? "W" : "L");
    record.Text("playmode", PlayMode(world)).Int("playtime", playTime).Int("petidx", petIndex);
    record.Int("getgold", getGold).Int("getexp", getExp).Text("usedskill", usedSkills.c_str());
    record.MyBlue().MyGold().MyBerry().Level().Exp();
    record.Int("gamescore", gameScore).Int("spellscore", spellScore);
    // Only world 101 has its time score forced to 0; other special worlds send the value they were
    // given.
    record.Int("timescore", world == kFirstSpecialWorld ? 0 : timeScore);
    record.Int("multiple", multiple).Int("score", score);
    record.Text("support1", SupportCode(support1)).Text("support2", SupportCode(support2));
    record.Int("getblue", getBlue).Send(3, 2);
}

void GameLogManager::LogFriendBattle(const char* friendId, int score, int friendsScore, int getGold, int getPoint,
                                     int myPoint)
{
    if (!m_enabled)
        return;
    GameLogRecord record;
    record.Text("id", friendId).Int("score", score).Int("friendsscore", friendsScore).Level().Exp();
    record.Int("getpoint", getPoint).Int("mypoint", myPoint).Int("getgold", getGold).Send(3, 100);
}

void GameLogManager::LogItemEvent(int kind, int itemType, int itemIndex, int itemGrade, int success, int level,
                                  int gold, int blue, int optionType1, int optionType2, int optionValue1,
                                  int optionValue2)
{
    // Negative gold drops the whole event, whatever its kind; zero is accepted.
    if (!m_enabled || gold < 0)
        return;
    const int detail = ItemEventDetail(kind);
    GameLogRecord record;
    record.Int("itemtype", itemType).Int("itemidx", itemIndex).Int("itemgrade", itemGrade);
    // The given level is the one after the attempt. A success at level 5 is logged as 4 to 5, a
    // failure as 5 to 5.
    if (detail == 3) {
        const bool upgraded = success >= 1;
        record.Int("beforelevel", upgraded ? level - 1 : level).Int("afterlevel", level).Int("result", upgraded);
    }
    if (detail == 100)
        record.Int("result", 1);
    if (detail == 1 || detail == 100) {
        // The second option value is normally logged as a rounded tenth, so 125 becomes 13. For
        // item type 1 with second option type 3 it stays 125. The first option value is never
        // scaled.
        const bool keepsValue = itemType == 1 && optionType2 == 3;
        record.Int("optiontype1", optionType1).Int("optiontype2", optionType2).Int("optionvalue1", optionValue1);
        record.Int("optionvalue2", keepsValue ? optionValue2 : RoundedTenth(optionValue2));
    }
    // The same two arguments are a cost for details 1, 3 and 100 but a gain for 2 and 101, so the
    // detail decides which field names they get.
    if (detail == 1 || detail == 3 || detail == 100)
        record.Int("usegold", gold).Int("useblue", blue);
    else if (detail == 2 || detail == 101)
        record.Int("getgold", gold).Int("getblue", blue);
    record.MyGold().MyBlue().Level().Exp().Send(4, detail);
}

void GameLogManager::LogLotterySpin(bool paidWithPoints, int cost, int times, int rank, int goodsType, int data1,
                                    int data2)
{
    if (!m_enabled)
        return;
    GameLogRecord record;
    // Both cost fields are written every time, with 0 in the one that was not used: a spin costing
    // 50 points gives useblue 0 and usepoint 50.
    record.Int("useblue", paidWithPoints ? 0 : cost).Int("usepoint", paidWithPoints ? cost : 0);
    record.Int("times", times).Int("rank", rank).Int("goodstype", goodsType).Int("data1", data1);
    record.Int("data2", data2).Level().Exp();
    // What data1 means depends on goodsType: an amount of gold for 0, of blue for 1. For other
    // goods both gains are 0 and the raw data1 and data2 fields carry the prize.
    record.Int("getgold", goodsType == 0 ? data1 : 0).Int("getblue", goodsType == 1 ? data1 : 0);
    record.MyGold().MyBlue().Send(4, 4);
}

void GameLogManager::LogItemSell(int count, const int32_t* itemSeqs)
{
    if (!m_enabled || count <= 0 || !itemSeqs)
        return;
    std::string types, indexes, grades;
    int sellPrice = 0;
    UserDataManager* player = UserDataManager::GetInstance();
    for (int i = 0; i < count; ++i) {
        // Items are looked up in the player's data, so this has to run while the sold items are
        // still there; one that is not found adds neither list entries nor price.
        const ItemData* item = player->FindItemBySeq(itemSeqs[i]);
        if (!item)
            continue;
        // The first number of each pair is the position in the caller's array. If the middle one
        // of three items is not found, the lists hold entries 0 and 2, and all three lists stay
        // aligned.
        AppendPair(&types, ", ", "_", i, item->kind);
        AppendPair(&indexes, ", ", "_", i, item->itemIndex);
        AppendPair(&grades, ", ", "_", i, item->grade);
        sellPrice += item->baseValue;
    }
    GameLogRecord record;
    record.Text("itemtype", types.c_str()).Text("itemidx", indexes.c_str()).Text("itemgrade", grades.c_str());
    record.Int("getgold", sellPrice).Int("getblue", 0).MyGold().MyBlue().Level().Exp();
    // This is the number of items asked for, including any that were not found, so it can exceed
    // the number of list entries.
    record.Int("sellitemcount", count).Send(4, 101);
}

void GameLogManager::LogSkillCountBuy(int skillIndex, int count, int useGold, int useBlue, int mySkillCount)
{
    if (!m_enabled)
        return;
    GameLogRecord record;
    record.Int("skillidx", skillIndex).Int("count", count).Int("usegold", useGold).Int("useblue", useBlue);
    record.MyGold().MyBlue().Level().Exp().Int("myskillcount", mySkillCount).Send(4, 102);
}

void GameLogManager::LogSlotBuy(int type, int useGold, int useBlue, int deckCount)
{
    if (!m_enabled)
        return;
    GameLogRecord record;
    record.Int("type", type).Int("deckCount", deckCount).Int("usegold", useGold).Int("useblue", useBlue);
    record.MyGold().MyBlue().Level().Exp().Send(4, 103);
}

void GameLogManager::LogFriendInvite(const char* receiveUserId, int getBlue, int getGold, int myBlue, int myGold,
                                     int goodsType, int goodsIndex, int cumulInviteCount, int inviteCount, int getPoint,
                                     int myPoint)
{
    if (!m_enabled)
        return;
    GameLogRecord record;
    // The blue and gold balances come from the caller here, not from the record's MyBlue and
    // MyGold as in the other events.
    record.Text("receiveuserid", receiveUserId).Level().Exp().Int("myblue", myBlue).Int("mygold", myGold);
    // The berry gain is a fixed 1, not an argument.
    record.Int("getblue", getBlue).Int("getgold", getGold).Int("getberry", 1).MyBerry();
    record.Int("goodstype", goodsType).Int("goodsidx", goodsIndex).Int("getpoint", getPoint);
    record.Int("mypoint", myPoint).Int("cumulinvitecnt", cumulInviteCount).Int("invitecnt", inviteCount);
    record.Send(6, 1);
}

void GameLogManager::LogAchievementReward(int missionIndex, int getGold, int getBlue)
{
    if (!m_enabled)
        return;
    GameLogRecord record;
    record.Int("missionidx", missionIndex).Int("getgold", getGold).Int("getblue", getBlue);
    record.MyGold().MyBlue().Level().Exp().Send(7, 1);
}

void GameLogManager::LogAttendanceReward(int getGold, int getBlue, int getBerry, int day)
{
    if (!m_enabled)
        return;
    // The points are read at the time of the call, so a change to them shows up only if it was
    // stored before.
    const int socialPoints = UserDataManager::GetInstance()->GetPlayerValues()->socialPoints;
    GameLogRecord record;
    record.Int("getgold", getGold).Int("getblue", getBlue).Int("getberry", getBerry);
    record.MyGold().MyBlue().MyBerry().Level().Exp().Int("mypoint", socialPoints).Int("count", day).Send(8, 1);
}

void GameLogManager::LogPostReceive(int getGold, int getBlue, int getBerry)
{
    if (!m_enabled)
        return;
    GameLogRecord record;
    record.Int("getgold", getGold).Int("getblue", getBlue).Int("getberry", getBerry);
    record.MyGold().MyBlue().MyBerry().Level().Exp().Send(9, 2);
}

void GameLogManager::LogSoulPresent(const char* friendId, int getPoint, int myPoint)
{
    if (!m_enabled)
        return;
    GameLogRecord().Text("id", friendId).Int("getpoint", getPoint).Int("mypoint", myPoint).Level().Exp().Send(100, 1);
}

void GameLogManager::LogPresentToUser(const char* friendId, int type)
{
    if (!m_enabled)
        return;
    static const char* const kTypes[] = {"G", "B", "D"};
    // Types 0, 1 and 2 become "G", "B" and "D"; the range check keeps any other value from reading
    // outside the table and logs "E".
    const char* typeText = type >= 0 && type <= 2 ? kTypes[type] : "E";
    GameLogRecord().Text("id", friendId).Text("type", typeText).Level().Exp().Send(100, 2);
}

void GameLogManager::LogPetBuy(int petIndex, int useGold, int useBlue)
{
    if (!m_enabled)
        return;
    GameLogRecord record;
    record.Int("petidx", petIndex).Int("usegold", useGold).Int("useblue", useBlue);
    record.MyGold().MyBlue().Level().Exp().Send(102, 1);
}

void GameLogManager::LogPetEquip(int petIndex, int petLevel)
{
    if (!m_enabled)
        return;
    GameLogRecord().Int("petidx", petIndex).Int("petlevel", petLevel).MyGold().MyBlue().Level().Exp().Send(102, 2);
}

void GameLogManager::LogPetCombine(int petIndex, const int* materials, int useGold, int useBlue)
{
    if (!m_enabled)
        return;
    std::string materialList;
    // The list ends at the first negative entry or after kPetMaterials entries, so 4, 7, -1 gives
    // "0_4, 1_7" and anything behind the -1 is ignored. A null array gives an empty list.
    for (int i = 0; materials && i < kPetMaterials && materials[i] >= 0; ++i)
        AppendPair(&materialList, ", ", "_", i, materials[i]);
    GameLogRecord record;
    record.Int("petidx", petIndex);
    // Without materials the field is left out altogether, unlike the skill list of a stage result,
    // which is sent even when empty.
    if (!materialList.empty())
        record.Text("materialtype", materialList.c_str());
    record.Int("usegold", useGold).Int("useblue", useBlue).MyGold().MyBlue().Level().Exp().Send(102, 3);
}

void GameLogManager::LogBaseLevelUp(int type, int typeLevel, int useGold, int useBlue)
{
    if (!m_enabled)
        return;
    GameLogRecord record;
    record.Int("type", type).Int("typelevel", typeLevel).Int("usegold", useGold).Int("useblue", useBlue);
    record.MyGold().MyBlue().Level().Exp().Send(103, 1);
}

void GameLogManager::LogHeroRevival(int world, int stage, int level, int useGold, int useBlue)
{
    // Both public revival methods share one record layout; only this first argument, 1 here and 2
    // for the HUD, tells them apart in the log.
    LogRevival(1, world, stage, level, useGold, useBlue);
}

void GameLogManager::LogHeroRevivalFromHud(int world, int stage, int level, int useGold, int useBlue)
{
    LogRevival(2, world, stage, level, useGold, useBlue);
}

void GameLogManager::LogRevival(int detailId, int world, int stage, int level, int useGold, int useBlue)
{
    if (!m_enabled)
        return;
    GameLogRecord record;
    record.Int("world", world).Int("stage", stage).Int("usegold", useGold).Int("useblue", useBlue);
    // The level is the caller's argument, where most events use the record's own Level.
    record.MyGold().MyBlue().Int("level", level).Exp().Send(104, detailId);
}

void GameLogManager::LogArmyEvolution(int armyIndex, int armyLevel, int evolutionLevel, int useGold, int useBlue,
                                      bool evolved)
{
    if (!m_enabled)
        return;
    GameLogRecord record;
    record.Int("armyidx", armyIndex).Int("armylevel", armyLevel).Int("evolutionlevel", evolutionLevel);
    // The flag is logged as a number beside both levels, so an attempt that did not evolve the
    // army still produces an event, with evolution 0.
    record.Int("evolution", evolved ? 1 : 0).Int("usegold", useGold).Int("useblue", useBlue);
    record.MyGold().MyBlue().Level().Exp().Send(107, 1);
}

void GameLogManager::LogArmyLevelUp(int armyIndex, int armyLevel, int useGold, int useBlue)
{
    if (!m_enabled)
        return;
    GameLogRecord record;
    record.Int("armyidx", armyIndex).Int("armylevel", armyLevel).Int("usegold", useGold).Int("useblue", useBlue);
    record.MyGold().MyBlue().Level().Exp().Send(107, 2);
}

void GameLogManager::LogFriendSupportPoint(const char* friendId, int getPoint, int myPoint)
{
    // The condition covers the entire chain, so no record is even built while logging is off.
    if (m_enabled)
        GameLogRecord().Text("id", friendId).Int("getpoint", getPoint).Int("mypoint", myPoint).Send(108, 1);
}

void GameLogManager::LogOnedayMissionSlotReward(int missionNum, int missionClearNum, int missionSlotIndex,
                                                int missionIndex, int rewardType, int rewardData)
{
    if (!m_enabled)
        return;
    GameLogRecord record;
    record.Int("missionnum", missionNum).Int("missionclearnum", missionClearNum);
    record.Int("missionslotindex", missionSlotIndex).Int("missionindex", missionIndex);
    // Slot rewards and line rewards share the first number 110 and differ in the second, 1 here
    // and 2 for lines. Neither adds the player's level or exp.
    record.Int("rewardtype", rewardType).Int("rewarddata", rewardData).MyGold().MyBlue().MyBerry().Send(110, 1);
}

void GameLogManager::LogOnedayMissionLineReward(int missionNum, int missionClearIndex, int missionLineRewardIndex,
                                                int perfectCount, int rewardType, int rewardSubType, int rewardData)
{
    if (!m_enabled)
        return;
    GameLogRecord record;
    record.Int("missionnum", missionNum).Int("missionclearindex", missionClearIndex);
    record.Int("missionlinerewadindex", missionLineRewardIndex).Int("rewardtype", rewardType);
    record.Int("rewardsubtype", rewardSubType).Int("rewarddata", rewardData).Int("perfectcount", perfectCount);
    record.MyGold().MyBlue().MyBerry().Send(110, 2);
}

void GameLogManager::LogCreditMiniGameReward(int getGold)
{
    if (m_enabled)
        GameLogRecord().Int("getgold", getGold).MyGold().MyBlue().Level().Exp().Send(112, 1);
}
