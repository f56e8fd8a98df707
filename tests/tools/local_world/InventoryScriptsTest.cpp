// The inventory page's scripts against the world: the bag expansion at the price the player
// data lists, single and automatic sales at the table value by grade, and refusals
// that leave the database as it was.

#include "tests/tools/local_world/LocalWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>

namespace {

using localworldtest::QueryInt;
using localworldtest::RunSql;
using localworldtest::ScriptReply;
using localworldtest::SignedInWorld;

constexpr int32_t kLeafCurrency = 1 << 24;
constexpr int32_t kAmountMask = 0xFFFFFF;

class InventoryScripts : public SignedInWorld {
  protected:
    std::string PlayerRow() const { return " WHERE seq = " + std::to_string(m_seq); }
    int64_t PlayerValue(const std::string& column) const
    {
        return QueryInt(Database(), "SELECT " + column + " FROM players" + PlayerRow());
    }
    void SetPlayer(const std::string& assignments) const
    {
        RunSql(Database(), "UPDATE players SET " + assignments + PlayerRow());
    }
    // Gives the account an item of that kind (index 0) and grade; returns its number.
    int64_t GiveItem(int kind, int grade) const
    {
        RunSql(Database(), "INSERT INTO items (seq, item_type, item_index, grade, upgrade_count, upgrade_value,"
                           " option_1, option_2, option_value_1, option_value_2) VALUES (" +
                               std::to_string(m_seq) + ", " + std::to_string(kind) + ", 0, " + std::to_string(grade) +
                               ", 0, 0, 0, 0, 0, 0)");
        return QueryInt(Database(), "SELECT MAX(db_seq) FROM items");
    }
    int64_t HeldItems() const { return QueryInt(Database(), "SELECT COUNT(*) FROM items" + PlayerRow()); }
};

// Each expansion costs the word the game was given for it; a price the player cannot pay
// or a full bag of 55 places is refused and changes nothing.
TEST_F(InventoryScripts, BagExpansionChargesThePriceThePlayerDataLists)
{
    const ScriptReply data = PlayerData(m_seq);
    ASSERT_NE(nullptr, data.Server()) << data.status;
    auto priceWord = [&data](int capacity) {
        return data.Int(("nInvenOpenPrice" + std::to_string((capacity - 10) / 5 + 1)).c_str());
    };
    const struct {
        int capacity;
        int blue, leaf;
        bool grows;
    } cases[] = {
        {10, 1000, 100, true}, {20, 1000, 100, true}, {25, 0, 100, false},
        {45, 0, 100, true},    {45, 1000, 0, false},  {55, 100000, 100000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("capacity " + std::to_string(c.capacity));
        SetPlayer("slot_count = " + std::to_string(c.capacity) + ", blue = " + std::to_string(c.blue) +
                  ", leaf = " + std::to_string(c.leaf));
        const ScriptReply reply =
            Call("open_inventory.php", Seq() + "&nIsInventoryOpen=" + std::to_string(c.capacity) + "&language=0");
        ASSERT_NE(nullptr, reply.Server()) << reply.status;
        ASSERT_EQ(c.grows ? 1 : 0, reply.Int("bySuccess"));
        if (!c.grows) {
            EXPECT_EQ("serv_msg_000", reply.Text("szMessage"));
            EXPECT_EQ(c.capacity, PlayerValue("slot_count"));
            EXPECT_EQ(c.blue, PlayerValue("blue"));
            EXPECT_EQ(c.leaf, PlayerValue("leaf"));
            continue;
        }
        const int32_t word = priceWord(c.capacity);
        ASSERT_GT(word & kAmountMask, 0);
        const bool leaf = (word & kLeafCurrency) != 0;
        EXPECT_EQ(c.capacity + 5, reply.Int("nCount"));
        EXPECT_EQ(c.blue - (leaf ? 0 : word & kAmountMask), reply.Int("nBlue"));
        EXPECT_EQ(c.leaf - (leaf ? word & kAmountMask : 0), reply.Int("nLeaf"));
        EXPECT_EQ(reply.Int("nCount"), PlayerValue("slot_count"));
        EXPECT_EQ(reply.Int("nBlue"), PlayerValue("blue"));
        EXPECT_EQ(reply.Int("nLeaf"), PlayerValue("leaf"));
        EXPECT_EQ(reply.Int("nCount"), PlayerData(m_seq).Int("shSlotCount"));
    }
}

// Grade 1 pays the table value (5, 10 and 15 for the sample items of kinds 0, 1 and 2),
// grade 2 half as much again, grade 3 twice; the sold items leave the database and their price joins the blue.
TEST_F(InventoryScripts, SalesPayTheTableValueByGradeAndRemoveTheItems)
{
    const int64_t plain = GiveItem(0, 1);
    const int64_t rare = GiveItem(1, 2);
    const int64_t epic = GiveItem(2, 3);
    const int64_t kept = GiveItem(3, 1);

    const ScriptReply single = Call("item_shop_contents_sell.php", Seq() + "&nItemDBSeq=" + std::to_string(plain));
    ASSERT_EQ(1, single.Int("bySuccess")) << single.status;
    EXPECT_EQ(plain, single.Int("nItemDBSeq"));
    EXPECT_EQ(5, single.Int("nPriceSell"));
    EXPECT_EQ(1005, single.Int("nUserBlue"));

    const std::string both = std::to_string(rare) + "." + std::to_string(epic);
    const ScriptReply automatic = Call("item_shop_contents_sellauto.php", Seq() + "&nItemDBSeq=" + both);
    ASSERT_EQ(1, automatic.Int("bySuccess")) << automatic.status;
    EXPECT_EQ(both, automatic.Text("nItemDBSeq"));
    EXPECT_EQ(15 + 30, automatic.Int("nPriceSell"));
    EXPECT_EQ(1050, automatic.Int("nUserBlue"));
    EXPECT_EQ(1050, PlayerValue("blue"));
    EXPECT_EQ(1, HeldItems());

    // An item sold before, or a list naming one, sells nothing at all.
    const struct {
        const char* script;
        std::string items;
    } refused[] = {
        {"item_shop_contents_sell.php", std::to_string(plain)},
        {"item_shop_contents_sellauto.php", std::to_string(kept) + "." + std::to_string(plain)},
        {"item_shop_contents_sellauto.php", ""},
        {"item_shop_contents_sellauto.php", std::to_string(kept) + ".x"},
    };
    for (const auto& call : refused) {
        const ScriptReply reply = Call(call.script, Seq() + "&nItemDBSeq=" + call.items);
        EXPECT_EQ(0, reply.Int("bySuccess")) << call.script << " " << call.items;
    }
    EXPECT_EQ(1050, PlayerValue("blue"));
    EXPECT_EQ(1, HeldItems()) << "the item of a refused list is kept";
}

// An upgrade costs the offer the game shows for the next level (the sample items' values of
// 5 to 35 scale the table's blue prices to a few per cent, rounded up to 1; the sample table
// asks no leaf)
// and stores the level and the bonus the offer names; the reply carries the offer for the
// level after (each attempt succeeds: the test seed's draws 692, 606 and 378 are within the
// rates 800, 700 and 400). An item at its maximum level of 5, or a price the player cannot
// pay, is refused and changes nothing.
TEST_F(InventoryScripts, AnUpgradeRaisesTheLevelAtTheOffersPrices)
{
    constexpr int kLeaf = 100;
    const struct {
        int kind, level;
        int blue;
        bool upgrades;
        int blueSpent, bonus;
        int nextRate, nextBlue;
    } cases[] = {
        {0, 0, 1000, true, 1, 11, 700, 1}, {4, 1, 1000, true, 1, 30, 600, 1}, {0, 4, 1000, true, 1, 15, 0, 0},
        {0, 5, 1000, false, 0, 0, 0, 0},   {0, 0, 0, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " level " + std::to_string(c.level));
        SetPlayer("blue = " + std::to_string(c.blue) + ", leaf = " + std::to_string(kLeaf));
        const int64_t item = GiveItem(c.kind, 1);
        const std::string itemRow = " FROM items WHERE db_seq = " + std::to_string(item);
        RunSql(Database(), "UPDATE items SET upgrade_count = " + std::to_string(c.level) +
                               ", upgrade_value = 7 WHERE db_seq = " + std::to_string(item));
        const ScriptReply reply = Call("item_shop_contents_upgrade.php", Seq() + "&nItemDBSeq=" + std::to_string(item));
        ASSERT_NE(nullptr, reply.Server()) << reply.status;
        ASSERT_EQ(c.upgrades ? 1 : 0, reply.Int("bySuccess"));
        EXPECT_EQ(c.blue - c.blueSpent, PlayerValue("blue"));
        EXPECT_EQ(kLeaf, PlayerValue("leaf"));
        if (!c.upgrades) {
            EXPECT_EQ(c.level, QueryInt(Database(), "SELECT upgrade_count" + itemRow));
            continue;
        }
        EXPECT_EQ(item, reply.Int("nItemDBSeq"));
        EXPECT_EQ(0, reply.Int("byUpgradeResult"));
        EXPECT_EQ(c.level + 1, reply.Int("byUpgradeIs"));
        EXPECT_EQ(5, reply.Int("byUpgradeMax"));
        EXPECT_EQ(7, reply.Int("shUpgradeValueOld"));
        EXPECT_EQ(c.bonus, reply.Int("shUpgradeValueNew"));
        EXPECT_EQ(c.nextRate, reply.Int("shUpgradeNextSuccessRate"));
        EXPECT_EQ(c.nextBlue, reply.Int("nUpgradeNextPriceBlue"));
        EXPECT_EQ(0, reply.Int("nUpgradeNextPriceLeaf"));
        EXPECT_EQ(PlayerValue("blue"), reply.Int("nMyBlue"));
        EXPECT_EQ(PlayerValue("leaf"), reply.Int("nMyLeaf"));
        EXPECT_EQ(c.level + 1, QueryInt(Database(), "SELECT upgrade_count" + itemRow));
        EXPECT_EQ(c.bonus, QueryInt(Database(), "SELECT upgrade_value" + itemRow));
    }
}

// An upgrade succeeds when the world's draw of 0 to 999 is not above the offer's success rate,
// as the game's own draw does: with the test seed's draws (692, 606, 378, 415, 157) an item at
// level 3 (rate 500 for level 4, then 400 for level 5) fails twice, rises, fails and rises. A
// failed attempt is paid, keeps the item's level and bonus and offers the same level again.
TEST_F(InventoryScripts, AnUpgradeSucceedsAsTheTablesSuccessRateDraws)
{
    const struct {
        int rate;
        bool succeeds;
        int levelAfter;
    } attempts[] = {
        {500, false, 3}, {500, false, 3}, {500, true, 4}, {400, false, 4}, {400, true, 5},
    };
    constexpr int64_t kBlue = 1000;
    SetPlayer("blue = " + std::to_string(kBlue) + ", leaf = 100");
    const int64_t item = GiveItem(0, 1);
    const std::string itemRow = " FROM items WHERE db_seq = " + std::to_string(item);
    RunSql(Database(), "UPDATE items SET upgrade_count = 3, upgrade_value = 7 WHERE db_seq = " + std::to_string(item));
    int64_t blue = kBlue;
    int64_t offeredPrice = -1;
    for (size_t i = 0; i < std::size(attempts); ++i) {
        const auto& attempt = attempts[i];
        SCOPED_TRACE("attempt " + std::to_string(i + 1));
        const int64_t bonusBefore = QueryInt(Database(), "SELECT upgrade_value" + itemRow);
        const ScriptReply reply = Call("item_shop_contents_upgrade.php", Seq() + "&nItemDBSeq=" + std::to_string(item));
        ASSERT_EQ(1, reply.Int("bySuccess")) << reply.body;
        const int64_t paid = blue - PlayerValue("blue");
        EXPECT_GT(paid, 0) << "paid, whatever the outcome";
        if (offeredPrice >= 0)
            EXPECT_EQ(offeredPrice, paid) << "the price the last reply offered";
        blue -= paid;
        offeredPrice = reply.Int("nUpgradeNextPriceBlue");
        EXPECT_EQ(attempt.succeeds ? 0 : 1, reply.Int("byUpgradeResult"));
        EXPECT_EQ(attempt.levelAfter, reply.Int("byUpgradeIs"));
        EXPECT_EQ(attempt.levelAfter, QueryInt(Database(), "SELECT upgrade_count" + itemRow));
        EXPECT_EQ(bonusBefore, reply.Int("shUpgradeValueOld"));
        const int64_t bonusAfter = QueryInt(Database(), "SELECT upgrade_value" + itemRow);
        EXPECT_EQ(bonusAfter, reply.Int("shUpgradeValueNew"));
        if (attempt.succeeds) {
            EXPECT_NE(bonusBefore, bonusAfter) << "the next level's bonus";
        } else {
            EXPECT_EQ(bonusBefore, bonusAfter);
            EXPECT_EQ(attempt.rate, reply.Int("shUpgradeNextSuccessRate")) << "the same level offered again";
            EXPECT_EQ(paid, offeredPrice) << "at the same price";
        }
    }
}

// The game sends these with "seq" alone: with the caller's log-in, another account's number,
// alone or with the caller's e-mail, reaches nothing of that account, also after a restart.
TEST_F(InventoryScripts, AnotherAccountsBagAndItemsAreOutOfReach)
{
    const int caller = m_seq;
    m_seq = Login("guest-victim").Int("nSeq");
    const std::string victimItem = std::to_string(GiveItem(0, 1));
    m_world.reset();
    m_world = Start(Folder());
    ASSERT_NE(nullptr, m_world) << m_error;
    const ScriptReply login = Login(kEmail);
    ASSERT_EQ(caller, login.Int("nSeq"));
    const struct {
        const char* script;
        std::string values;
    } scripts[] = {
        {"open_inventory.php", "&nIsInventoryOpen=20"},
        {"item_shop_contents_sell.php", "&nItemDBSeq=" + victimItem},
        {"item_shop_contents_sellauto.php", "&nItemDBSeq=" + victimItem},
        {"item_shop_contents_upgrade.php", "&nItemDBSeq=" + victimItem},
    };
    for (const std::string& credentials : {Seq(), Seq() + "&email=" + kEmail}) {
        for (const auto& script : scripts) {
            const ScriptReply reply = CallWithLogin(script.script, credentials + script.values, login.login);
            ASSERT_NE(nullptr, reply.Server()) << script.script << " " << reply.status;
            EXPECT_EQ(0, reply.Int("bySuccess")) << script.script << " " << credentials;
        }
    }
    EXPECT_EQ(1, HeldItems());
    EXPECT_EQ(0, QueryInt(Database(), "SELECT upgrade_count FROM items WHERE db_seq = " + victimItem));
    EXPECT_EQ(1000, PlayerValue("blue"));
    EXPECT_EQ(20, PlayerValue("slot_count"));
    m_seq = caller;
    EXPECT_EQ(1, Call("open_inventory.php", Seq() + "&nIsInventoryOpen=20").Int("bySuccess")) << "own account";
}

} // namespace
