/*
 * Calls the game-log builders and checks the records that reach the publisher's service and the
 * reports that reach the ad attribution client. The fixture fills the player with known values, so
 * members taken from the player have fixed answers. A test calls a builder and then takes its
 * record with Single(), which must follow every record it is meant to account for, because it
 * expects exactly one new record each time. Ad reports pile up over a test, so they are compared
 * by total or by the last one.
 */
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "port/app/MainThreadQueue.h"
#include "port/clients/AdAttributionClient.h"
#include "port/core/Settings.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/GameLogRecords.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::GameLogEntry;

// The member objects exist before the constructor body runs, so the test roots and the record
// capture are in place when the locale and the player are set.
class GameLog : public ::testing::Test {
  protected:
    GameLog()
    {
        port::Settings::Set("locale", "fr_FR");
        UserDataManager::Initialize();
        UserDataManager* player = UserDataManager::GetInstance();
        player->SetUserSeq(4321);
        PlayerValues* values = player->GetPlayerValues();
        // The values all differ, so a record that takes the wrong one fails. The names shift on
        // the way out: leaf is logged as myblue, blue as mygold, and soul plus bonusSoul, 8 + 2,
        // as a myberry of 10.
        values->level = 12;
        values->exp = 3400;
        values->leaf = 55;
        values->blue = 7000;
        values->soul = 8;
        values->bonusSoul = 2;
    }

    // Every record that reached the publisher's game-log service, once at least `atLeast` did.
    std::vector<GameLogEntry> SentGameLogs(size_t atLeast = 0) { return m_gameLogs.SentAtLeast(atLeast); }

    // The only record sent since the last call.
    GameLogEntry Single()
    {
        // Asks for one record more than were seen and then expects exactly that many, so both a
        // missing record and an extra one fail.
        const std::vector<GameLogEntry> all = SentGameLogs(m_seen + 1);
        EXPECT_EQ(m_seen + 1, all.size());
        // Moves to the real total even after a failure, so one wrong count does not upset the next
        // call.
        m_seen = all.size();
        // An empty list gives a blank entry, since back() on an empty vector is undefined.
        return all.empty() ? GameLogEntry() : all.back();
    }

    // Reports reach the client through the main-thread queue.
    static std::vector<port::AdAttributionReport> AdReports()
    {
        port::MainThreadQueue::RunPending();
        return port::AdAttributionClient::Reports();
    }

    // The manager is one shared instance, so a setting changed in one test stays for the next.
    GameLogManager* log = GameLogManager::GetInstance();

  private:
    testsupport::TestRoots m_roots;
    testsupport::GameLogRecords m_gameLogs;
    // How many records Single() has accounted for. Reading SentGameLogs directly does not move it.
    size_t m_seen = 0;
};

// The disabled calls include a purchase of product 1, which would otherwise also produce ad
// reports, so both ways out are checked.
TEST_F(GameLog, DisabledSendsNothing)
{
    log->SetEnabled(false);
    log->LogLogin();
    log->LogPurchase(1, 100, 0, 0, 0.99f);
    log->LogItemEvent(1, 0, 1, 1, 1, 2, 10, 0, 0, 0, 0, 0);
    log->LogCreditMiniGameReward(5);
    EXPECT_TRUE(SentGameLogs().empty());
    EXPECT_TRUE(AdReports().empty());
    // Turned on again to show that the switch works both ways, and because later tests use the
    // same manager.
    log->SetEnabled(true);
    log->LogLogout();
    EXPECT_EQ(1u, SentGameLogs(1).size());
}

TEST_F(GameLog, RecordsCarryThePlayerAndTheCommonMembers)
{
    // Taken before the record is built. Together with a second time read afterwards it brackets
    // the record's own time, so the test does not depend on how fast the clock moves.
    const std::string before = log->MakeTimeString();
    log->LogLogin();
    const GameLogEntry entry = Single();
    EXPECT_EQ(1, entry.logId);
    EXPECT_EQ(2, entry.detailId);
    EXPECT_EQ(4321, entry.accountSeq);
    EXPECT_EQ(55, entry.members.at("myblue").asInt()) << "the game's leaf";
    EXPECT_EQ(7000, entry.members.at("mygold").asInt()) << "the game's blue";
    EXPECT_EQ(10, entry.members.at("myberry").asInt()) << "soul and bonus soul";
    EXPECT_EQ("fr_FR", entry.members.at("ncountry").asString());
    EXPECT_EQ(0, entry.members.at("resultcode").asInt());
    const std::string now = entry.members.at("now").asString();
    // The times are compared as text below, which agrees with their order in time only while they
    // all have the same width.
    EXPECT_EQ(19u, now.size());
    // The record reaches the publisher service a moment later; the clock may have moved on.
    EXPECT_LE(before, now);
    EXPECT_GE(std::string(log->MakeTimeString()), now);
}

TEST_F(GameLog, ALongLocaleIsCutTo15Characters)
{
    testsupport::LogCapture capture;
    port::Settings::Set("locale", "zh_Hant_TW@calendar=chinese");
    log->LogDevice();
    // "zh_Hant_TW" is 10 characters, and "@cale" makes it 15. The cut falls in the middle of a
    // word and is noted in the debug log.
    EXPECT_EQ("zh_Hant_TW@cale", Single().members.at("ncountry").asString());
    EXPECT_TRUE(capture.Contains("GameLogManager : locale identifier cut"));
}

// The price decides the form. A price above zero gives detail 1 with a payamount, and a price of
// zero gives detail 2 with the amounts spent and no payamount at all.
TEST_F(GameLog, PurchasesByMoneyAndByCurrency)
{
    log->LogPurchase(1, 30, 0, 0, 0.99f);
    GameLogEntry entry = Single();
    EXPECT_EQ(1, entry.detailId);
    // The price of 0.99 is logged as 99, while the 3.0 further down is logged as 3.
    EXPECT_EQ(99, entry.members.at("payamount").asInt());
    EXPECT_EQ(30, entry.members.at("getblue").asInt());
    std::vector<port::AdAttributionReport> reports = AdReports();
    ASSERT_EQ(2u, reports.size());
    EXPECT_EQ("purchase", reports[0].kind);
    EXPECT_EQ("USD", reports[0].first);
    EXPECT_EQ("0.01", reports[0].second);
    EXPECT_EQ("GEM", reports[1].first);
    EXPECT_EQ("30", reports[1].second);

    log->LogPurchase(7, 100, 0, 0, 3.0f);
    EXPECT_EQ(3, Single().members.at("payamount").asInt());
    // Two reports came from the first purchase and one from this one: 2 + 1 = 3.
    EXPECT_EQ(3u, AdReports().size()) << "no gem amount for product 7";

    // A negative blue is a cost, so -500 is logged as a useblue of 500, and the 10000 in the next
    // argument as gold received.
    log->LogPurchase(207, -500, 10000, 0, 0.0f);
    entry = Single();
    EXPECT_EQ(2, entry.detailId);
    EXPECT_EQ(500, entry.members.at("useblue").asInt());
    EXPECT_EQ(0, entry.members.at("usegold").asInt());
    EXPECT_EQ(10000, entry.members.at("getgold").asInt());
    EXPECT_EQ(0u, entry.members.count("payamount"));
    reports = AdReports();
    ASSERT_EQ(4u, reports.size());
    EXPECT_EQ("action", reports[3].kind);
    EXPECT_EQ("GOLD", reports[3].first);
    EXPECT_EQ("10000", reports[3].second);
}

// 206 and 212 sit just outside the range and must report nothing. The gold passed to LogPurchase
// is 0 in all the cases, so the reported amount comes from the product index and not from the
// argument.
TEST_F(GameLog, GoldIsReportedOnlyForProducts207To211)
{
    const struct {
        int product;
        const char* gold;
    } cases[] = {{206, nullptr},  {207, "10000"},  {208, "50000"}, {209, "150000"},
                 {210, "330000"}, {211, "600000"}, {212, nullptr}, {1, nullptr}};
    for (const auto& c : cases) {
        // Reports from earlier cases are still in the client, so each case is measured by how much
        // the total grows: by one with gold, by none without.
        const size_t before = AdReports().size();
        log->LogPurchase(c.product, -10, 0, 0, 0.0f);
        const std::vector<port::AdAttributionReport> reports = AdReports();
        ASSERT_EQ(before + (c.gold ? 1 : 0), reports.size()) << c.product;
        if (c.gold) {
            EXPECT_EQ(c.gold, reports.back().second) << c.product;
        }
    }
}

// Products up to 11 give "A" and those from 12 on give "O". The neighbouring pairs 99 and 100, 111
// and 112, and 199 and 200 check that the market does not change again further up.
TEST_F(GameLog, MarketFollowsTheProductIndexAndTheMarketCode)
{
    // The device's market code is 30.
    const struct {
        int product;
        const char* market;
    } cases[] = {{0, "A"},   {1, "A"},   {11, "A"},  {12, "O"},  {99, "O"}, {100, "O"},
                 {111, "O"}, {112, "O"}, {199, "O"}, {200, "O"}, {207, "O"}};
    for (const auto& c : cases) {
        log->LogPurchase(c.product, 1, 0, 0, 1.0f);
        EXPECT_EQ(c.market, Single().members.at("market").asString()) << c.product;
    }
}

// The first call passes no skill counts and the second passes an array, and the two differ in
// world and result, so both sides of each coded member are seen.
TEST_F(GameLog, StageResultLists)
{
    log->LogStageResult(3, 4, 1, 100, 50, 90, 2, 1, 2, 3, 4, 5, nullptr, 2, 7, 0);
    GameLogEntry entry = Single();
    EXPECT_EQ("", entry.members.at("usedskill").asString());
    EXPECT_EQ("W", entry.members.at("result").asString());
    EXPECT_EQ("A", entry.members.at("playmode").asString());
    EXPECT_EQ("Y", entry.members.at("support1").asString());
    EXPECT_EQ("", entry.members.at("support2").asString());
    EXPECT_EQ(3, entry.members.at("timescore").asInt());

    // Used skills are written as slot and count, and slots with 0 are left out: slot 1 with 2,
    // slot 3 with 1 and slot 10 with 5 give "1-2,3-1,10-5". Slots after the listed ones are zero.
    const int counts[GameLogManager::kSkillSlots] = {0, 2, 0, 1, 0, 0, 0, 0, 0, 0, 5};
    log->LogStageResult(101, 1, 0, 100, 50, 90, 2, 1, 2, 3, 4, 5, counts, 1, 0, 0);
    entry = Single();
    EXPECT_EQ("1-2,3-1,10-5", entry.members.at("usedskill").asString());
    EXPECT_EQ("L", entry.members.at("result").asString());
    EXPECT_EQ("S", entry.members.at("playmode").asString());
    EXPECT_EQ("N", entry.members.at("support1").asString());
    EXPECT_EQ("Z", entry.members.at("support2").asString());
    // The score arguments are the same in both calls, yet world 101 logs 0 where world 3 logged 3.
    EXPECT_EQ(0, entry.members.at("timescore").asInt()) << "world 101";
}

TEST_F(GameLog, StageStartSpendsTheStageCostOrTheSpecialBattleRecord)
{
    // Has to be set before the start is logged: world 101 takes its cost, 6, from this record and
    // not from a stage table.
    UserDataManager::GetInstance()->SetAttackGame(6, 1000, 400);
    log->LogStageStart(101, 2, 1);
    GameLogEntry entry = Single();
    EXPECT_EQ("S", entry.members.at("playmode").asString());
    EXPECT_EQ(6, entry.members.at("useberry").asInt());

    log->LogStageStart(1, 0, 1); // no stage table loaded: logged, nothing spent
    entry = Single();
    EXPECT_EQ("A", entry.members.at("playmode").asString());
    EXPECT_EQ(0, entry.members.at("useberry").asInt());
}

// Covers the upgrade, with its level before and after, and the option change, with its rounding.
TEST_F(GameLog, ItemEvents)
{
    // The fifth argument is the result. On a failure the level did not move, so 5 is logged both
    // before and after.
    log->LogItemEvent(1, 0, 7, 2, 0, 5, 100, 0, 0, 0, 0, 0);
    GameLogEntry entry = Single();
    EXPECT_EQ(3, entry.detailId);
    EXPECT_EQ(5, entry.members.at("beforelevel").asInt());
    EXPECT_EQ(5, entry.members.at("afterlevel").asInt());
    EXPECT_EQ(0, entry.members.at("result").asInt());

    // On a success the level passed in is the one already reached, so the level before is 5 - 1 =
    // 4.
    log->LogItemEvent(1, 0, 7, 2, 1, 5, 100, 0, 0, 0, 0, 0);
    entry = Single();
    EXPECT_EQ(4, entry.members.at("beforelevel").asInt());
    EXPECT_EQ(1, entry.members.at("result").asInt());

    log->LogItemEvent(1, 0, 7, 2, 1, 5, -1, 0, 0, 0, 0, 0);
    // Counted directly because Single() would fail without a new record. The count it keeps stays
    // at 2, so the loop below goes on correctly.
    EXPECT_EQ(2u, SentGameLogs(2).size()) << "a negative gold sends nothing";

    // Option type 3 on item type 0, and option type 4 on both item types, are logged as a tenth,
    // rounded with halves away from zero: 15 gives 2, -15 gives -2, 14 gives 1 and 25 gives 3.
    // Option type 3 on item type 1 keeps its 15.
    const struct {
        int itemType, optionType2, value2, logged;
    } options[] = {{0, 3, 15, 2}, {0, 3, -15, -2}, {0, 4, 14, 1}, {0, 4, 25, 3}, {1, 3, 15, 15}, {1, 4, 15, 2}};
    for (const auto& o : options) {
        log->LogItemEvent(2, o.itemType, 1, 1, 0, 0, 0, 10, 1, o.optionType2, 30, o.value2);
        entry = Single();
        EXPECT_EQ(100, entry.detailId);
        EXPECT_EQ(o.logged, entry.members.at("optionvalue2").asInt()) << o.itemType << " " << o.value2;
        // The first option has type 1 and is not scaled, so 30 stays 30.
        EXPECT_EQ(30, entry.members.at("optionvalue1").asInt());
    }
}

// Items are looked up by their database sequence number, and each list entry is the position in
// the sold array, an underscore and the value.
TEST_F(GameLog, ItemSaleListsTheOwnedItems)
{
    UserDataManager* player = UserDataManager::GetInstance();
    ItemData sword;
    sword.databaseSequenceNumber = 501;
    sword.kind = 6;
    sword.itemIndex = 17;
    sword.grade = 2;
    sword.baseValue = 250;
    // Starts as a copy of the sword, so fields not set below are equal in both items.
    ItemData hat = sword;
    hat.databaseSequenceNumber = 502;
    hat.kind = 5;
    hat.itemIndex = 3;
    hat.grade = 1;
    hat.baseValue = 40;
    player->AddItem(sword, false);
    player->AddItem(hat, false);

    // 999 belongs to no item of the player. It is left out of the lists, but the positions are not
    // closed up, so the hat keeps its 2.
    const int32_t sold[] = {501, 999, 502};
    log->LogItemSell(3, sold);
    const GameLogEntry entry = Single();
    EXPECT_EQ("0_6, 2_5", entry.members.at("itemtype").asString());
    EXPECT_EQ("0_17, 2_3", entry.members.at("itemidx").asString());
    EXPECT_EQ("0_2, 2_1", entry.members.at("itemgrade").asString());
    // Only the owned items count towards the gold, 250 + 40, while the item count below is the 3
    // that was passed in.
    EXPECT_EQ(290, entry.members.at("getgold").asInt());
    EXPECT_EQ(3, entry.members.at("sellitemcount").asInt());

    log->LogItemSell(0, sold);
    log->LogItemSell(2, nullptr);
    // Neither an empty sale nor a null list adds a record, so the total is still the one from the
    // first sale.
    EXPECT_EQ(1u, SentGameLogs(1).size());
}

// Compares whole sets of names, so a member that goes missing fails as surely as one that is
// added. The values are checked in the other tests.
TEST_F(GameLog, EveryBuilderSendsItsMembers)
{
    const int materials[] = {4, 9, -1, 2};
    // A row holds a call, its two ids and the members beyond the common ones. Builders with more
    // than one form have a row for each form tried: a purchase by price or by currency, and item
    // events of kinds 0, 3 and 9. Kind 9 is still logged, with detail 0 and without the gold and
    // blue amounts. The calls run in the loop below, not while the table is built.
    const struct {
        std::function<void()> build;
        int logId, detailId;
        std::set<std::string> members;
    } builders[] = {
        {[&] { log->LogLogin(); }, 1, 2, {"myblue", "mygold", "myberry", "patchtime"}},
        {[&] { log->LogLogout(); }, 1, 3, {}},
        {[&] { log->LogDevice(); }, 1, 200, {"device"}},
        {[&] { log->LogPurchase(1, 30, 0, 0, 0.99f); },
         2,
         1,
         {"itemidx", "market", "payamount", "getblue", "getgold", "getberry", "level", "myblue", "mygold", "myberry"}},
        {[&] { log->LogPurchase(300, -30, 5, 0, 0.0f); },
         2,
         2,
         {"itemidx", "market", "useblue", "usegold", "useberry", "getblue", "getgold", "getberry", "level", "myblue",
          "mygold", "myberry"}},
        {[&] { log->LogStageStart(101, 1, 3); },
         3,
         1,
         {"world", "stage", "playmode", "petidx", "myblue", "mygold", "useberry", "level", "exp"}},
        {[&] { log->LogStageResult(1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, 0); },
         3,
         2,
         {"world",     "stage",    "result", "playmode", "playtime", "petidx", "getgold",   "getexp",
          "usedskill", "myblue",   "mygold", "myberry",  "level",    "exp",    "gamescore", "spellscore",
          "timescore", "multiple", "score",  "support1", "support2", "getblue"}},
        {[&] { log->LogFriendBattle("88", 1, 2, 3, 4, 5); },
         3,
         100,
         {"id", "score", "friendsscore", "level", "exp", "getpoint", "mypoint", "getgold"}},
        {[&] { log->LogItemEvent(0, 1, 2, 3, 0, 0, 10, 0, 1, 3, 5, 6); },
         4,
         1,
         {"itemtype", "itemidx", "itemgrade", "optiontype1", "optiontype2", "optionvalue1", "optionvalue2", "usegold",
          "useblue", "mygold", "myblue", "level", "exp"}},
        {[&] { log->LogItemEvent(3, 1, 2, 3, 0, 0, 10, 0, 0, 0, 0, 0); },
         4,
         2,
         {"itemtype", "itemidx", "itemgrade", "getgold", "getblue", "mygold", "myblue", "level", "exp"}},
        {[&] { log->LogItemEvent(9, 1, 2, 3, 0, 0, 10, 0, 0, 0, 0, 0); },
         4,
         0,
         {"itemtype", "itemidx", "itemgrade", "mygold", "myblue", "level", "exp"}},
        {[&] { log->LogLotterySpin(true, 5, 1, 2, 0, 100, 0); },
         4,
         4,
         {"useblue", "usepoint", "times", "rank", "goodstype", "data1", "data2", "level", "exp", "getgold", "getblue",
          "mygold", "myblue"}},
        {[&] { log->LogSkillCountBuy(1, 2, 3, 4, 5); },
         4,
         102,
         {"skillidx", "count", "usegold", "useblue", "mygold", "myblue", "level", "exp", "myskillcount"}},
        {[&] { log->LogSlotBuy(0, 1, 2, 3); },
         4,
         103,
         {"type", "deckCount", "usegold", "useblue", "mygold", "myblue", "level", "exp"}},
        {[&] { log->LogFriendInvite("77", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10); },
         6,
         1,
         {"receiveuserid", "level", "exp", "myblue", "mygold", "getblue", "getgold", "getberry", "myberry", "goodstype",
          "goodsidx", "getpoint", "mypoint", "cumulinvitecnt", "invitecnt"}},
        {[&] { log->LogAchievementReward(1, 2, 3); },
         7,
         1,
         {"missionidx", "getgold", "getblue", "mygold", "myblue", "level", "exp"}},
        {[&] { log->LogAttendanceReward(1, 2, 3, 4); },
         8,
         1,
         {"getgold", "getblue", "getberry", "mygold", "myblue", "myberry", "level", "exp", "mypoint", "count"}},
        {[&] { log->LogPostReceive(1, 2, 3); },
         9,
         2,
         {"getgold", "getblue", "getberry", "mygold", "myblue", "myberry", "level", "exp"}},
        {[&] { log->LogSoulPresent("66", 1, 2); }, 100, 1, {"id", "getpoint", "mypoint", "level", "exp"}},
        {[&] { log->LogPresentToUser("66", 1); }, 100, 2, {"id", "type", "level", "exp"}},
        {[&] { log->LogPetBuy(1, 2, 3); },
         102,
         1,
         {"petidx", "usegold", "useblue", "mygold", "myblue", "level", "exp"}},
        {[&] { log->LogPetEquip(1, 2); }, 102, 2, {"petidx", "petlevel", "mygold", "myblue", "level", "exp"}},
        {[&] { log->LogPetCombine(1, materials, 2, 3); },
         102,
         3,
         {"petidx", "materialtype", "usegold", "useblue", "mygold", "myblue", "level", "exp"}},
        {[&] { log->LogBaseLevelUp(1, 2, 3, 4); },
         103,
         1,
         {"type", "typelevel", "usegold", "useblue", "mygold", "myblue", "level", "exp"}},
        {[&] { log->LogHeroRevival(1, 2, 3, 4, 5); },
         104,
         1,
         {"world", "stage", "usegold", "useblue", "mygold", "myblue", "level", "exp"}},
        {[&] { log->LogHeroRevivalFromHud(1, 2, 3, 4, 5); },
         104,
         2,
         {"world", "stage", "usegold", "useblue", "mygold", "myblue", "level", "exp"}},
        {[&] { log->LogArmyEvolution(1, 2, 3, 4, 5, true); },
         107,
         1,
         {"armyidx", "armylevel", "evolutionlevel", "evolution", "usegold", "useblue", "mygold", "myblue", "level",
          "exp"}},
        {[&] { log->LogArmyLevelUp(1, 2, 3, 4); },
         107,
         2,
         {"armyidx", "armylevel", "usegold", "useblue", "mygold", "myblue", "level", "exp"}},
        {[&] { log->LogFriendSupportPoint("55", 1, 2); }, 108, 1, {"id", "getpoint", "mypoint"}},
        {[&] { log->LogOnedayMissionSlotReward(1, 2, 3, 4, 5, 6); },
         110,
         1,
         {"missionnum", "missionclearnum", "missionslotindex", "missionindex", "rewardtype", "rewarddata", "mygold",
          "myblue", "myberry"}},
        {[&] { log->LogOnedayMissionLineReward(1, 2, 3, 4, 5, 6, 7); },
         110,
         2,
         {"missionnum", "missionclearindex", "missionlinerewadindex", "rewardtype", "rewardsubtype", "rewarddata",
          "perfectcount", "mygold", "myblue", "myberry"}},
        {[&] { log->LogCreditMiniGameReward(1); }, 112, 1, {"getgold", "mygold", "myblue", "level", "exp"}},
    };
    for (const auto& builder : builders) {
        builder.build();
        // Taken inside the loop so that a builder which sends nothing, or sends twice, fails on
        // its own row.
        const GameLogEntry entry = Single();
        std::set<std::string> expected = builder.members;
        // These three are in every record, so the rows leave them out.
        expected.insert({"now", "ncountry", "resultcode"});
        const std::vector<std::string> names = entry.Names();
        EXPECT_EQ(expected, std::set<std::string>(names.begin(), names.end()))
            << builder.logId << "/" << builder.detailId;
        EXPECT_EQ(builder.logId, entry.logId);
        EXPECT_EQ(builder.detailId, entry.detailId);
    }
}

TEST_F(GameLog, EncodedMembers)
{
    const char* types[] = {"G", "B", "D", "E", "E"};
    // 0, 1 and 2 have letters of their own, while 3 and -1 both come out as "E".
    const int kinds[] = {0, 1, 2, 3, -1};
    for (int i = 0; i < 5; ++i) {
        log->LogPresentToUser("66", kinds[i]);
        EXPECT_EQ(types[i], Single().members.at("type").asString()) << kinds[i];
    }
    // A -1 ends the material list, so the 2 after it is ignored and the result is "0_4, 1_9".
    const int first[] = {4, 9, -1, 2};
    // With -1 in front there are no materials, and the member is left out and not sent empty.
    const int none[] = {-1, 9, 9, 9};
    log->LogPetCombine(1, first, 0, 0);
    EXPECT_EQ("0_4, 1_9", Single().members.at("materialtype").asString());
    log->LogPetCombine(1, none, 0, 0);
    EXPECT_EQ(0u, Single().members.count("materialtype"));
    // With false as the first argument the 7 is logged as blue spent and the points stay 0. The 1
    // in the fifth argument makes the 300 blue received and not gold.
    log->LogLotterySpin(false, 7, 1, 2, 1, 300, 0);
    const GameLogEntry lottery = Single();
    EXPECT_EQ(7, lottery.members.at("useblue").asInt());
    EXPECT_EQ(0, lottery.members.at("usepoint").asInt());
    EXPECT_EQ(0, lottery.members.at("getgold").asInt());
    EXPECT_EQ(300, lottery.members.at("getblue").asInt());
}

} // namespace

namespace {

// The friends' ids belong in the records but must not show up in the debug log.
TEST_F(GameLog, RecordsNeverReachTheDebugLog)
{
    // Starts before the calls, so lines written while the records are built are caught too.
    testsupport::LogCapture capture;
    log->LogFriendBattle("friend-8812", 1, 2, 3, 4, 5);
    log->LogFriendInvite("friend-8813", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
    // Shows that both records were really sent, so the search below does not pass just because
    // nothing happened. Both ids begin with "friend-88", so one search finds either.
    EXPECT_EQ(2u, SentGameLogs(2).size());
    for (const std::string& line : capture.Lines())
        EXPECT_EQ(std::string::npos, line.find("friend-88")) << line;
}

} // namespace
