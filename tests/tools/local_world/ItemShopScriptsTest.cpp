// The item shop's purchase against the world: each sample entry at its purchase grade
// charges the price the game shows, in its currency, and stores the new item; a purchase
// the world refuses changes nothing.

#include "tests/tools/local_world/LocalWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using localworldtest::QueryInt;
using localworldtest::RunSql;
using localworldtest::ScriptReply;
using localworldtest::SignedInWorld;

class ItemShopScripts : public SignedInWorld {
  protected:
    std::string PlayerRow() const { return " WHERE seq = " + std::to_string(m_seq); }
    int64_t PlayerValue(const std::string& column) const
    {
        return QueryInt(Database(), "SELECT " + column + " FROM players" + PlayerRow());
    }
    int64_t ItemValue(int64_t dbSeq, const std::string& column) const
    {
        return QueryInt(Database(), "SELECT " + column + " FROM items WHERE db_seq = " + std::to_string(dbSeq) +
                                        " AND seq = " + std::to_string(m_seq));
    }
    int64_t HeldItems() const { return QueryInt(Database(), "SELECT COUNT(*) FROM items" + PlayerRow()); }
};

// Sample entry n sells item kind n - 1 for 10n + 2 blue or 10n + 5 leaf less 15%; army
// entries (kinds 5 and 6) for 10n + 1 blue only.
TEST_F(ItemShopScripts, APurchaseChargesTheShownPriceAndStoresTheItem)
{
    const struct {
        int entry;
        int grade;
        int blueSpent, leafSpent;
        int kind, itemGrade, optionType, optionValue;
    } cases[] = {
        {1, 1, 12, 0, 0, 1, 0, 0}, {3, 2, 0, 29, 2, 2, 1, 2}, {5, 1, 52, 0, 4, 1, 0, 0},
        {6, 1, 61, 0, 5, 1, 0, 0}, {7, 1, 71, 0, 6, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.entry) + " grade " + std::to_string(c.grade));
        RunSql(Database(), "UPDATE players SET blue = 1000, leaf = 100" + PlayerRow());
        const ScriptReply reply = Call("item_shop_contents_buy.php", Seq() + "&nItemSeq=" + std::to_string(c.entry) +
                                                                         "&byItemGrade=" + std::to_string(c.grade));
        ASSERT_EQ(1, reply.Int("bySuccess")) << reply.status << " " << reply.body;
        EXPECT_EQ(1000 - c.blueSpent, reply.Int("nMyBlue"));
        EXPECT_EQ(100 - c.leafSpent, reply.Int("nMyLeaf"));
        EXPECT_EQ(reply.Int("nMyBlue"), PlayerValue("blue"));
        EXPECT_EQ(reply.Int("nMyLeaf"), PlayerValue("leaf"));
        const int64_t dbSeq = reply.Int("nItemDBSeq");
        EXPECT_EQ(c.kind, reply.Int("byItemType"));
        EXPECT_EQ(0, reply.Int("shItemIndex"));
        EXPECT_EQ(c.itemGrade, reply.Int("byItemGrade"));
        EXPECT_EQ(c.optionType, reply.Int("byOptionType1"));
        EXPECT_EQ(c.optionValue, reply.Int("shOptionValue1"));
        EXPECT_EQ(0, reply.Int("byOptionType2"));
        EXPECT_EQ(c.kind, ItemValue(dbSeq, "item_type"));
        EXPECT_EQ(c.itemGrade, ItemValue(dbSeq, "grade"));
        EXPECT_EQ(c.optionType, ItemValue(dbSeq, "option_1"));
        EXPECT_EQ(c.optionValue, ItemValue(dbSeq, "option_value_1"));
    }
    EXPECT_EQ(5, HeldItems());
}

// A price the player cannot pay, a grade the entry is not sold at, an entry the shop does
// not list or a full bag sells nothing and charges nothing.
TEST_F(ItemShopScripts, ARefusedPurchaseChangesNothing)
{
    const struct {
        const char* why;
        std::string query;
        int blue, leaf, slots;
    } refused[] = {
        {"one blue short", "&nItemSeq=1&byItemGrade=1", 11, 100, 20},
        {"one leaf short", "&nItemSeq=3&byItemGrade=2", 1000, 28, 20},
        {"army items have no leaf price", "&nItemSeq=6&byItemGrade=2", 1000, 100, 20},
        {"no third purchase grade", "&nItemSeq=1&byItemGrade=3", 1000, 100, 20},
        {"no such entry", "&nItemSeq=99&byItemGrade=1", 1000, 100, 20},
        {"no entry named", "&byItemGrade=1", 1000, 100, 20},
        {"a bag without a free place", "&nItemSeq=1&byItemGrade=1", 1000, 100, 0},
    };
    for (const auto& call : refused) {
        SCOPED_TRACE(call.why);
        RunSql(Database(), "UPDATE players SET blue = " + std::to_string(call.blue) +
                               ", leaf = " + std::to_string(call.leaf) +
                               ", slot_count = " + std::to_string(call.slots) + PlayerRow());
        const ScriptReply reply = Call("item_shop_contents_buy.php", Seq() + call.query);
        ASSERT_NE(nullptr, reply.Server()) << reply.status;
        EXPECT_EQ(0, reply.Int("bySuccess"));
        EXPECT_EQ("serv_msg_000", reply.Text("szMessage"));
        EXPECT_EQ(call.blue, PlayerValue("blue"));
        EXPECT_EQ(call.leaf, PlayerValue("leaf"));
        EXPECT_EQ(0, HeldItems());
    }
}

} // namespace
