// The item shop against the world: each sample entry at its purchase grade charges the
// price the game shows, in its currency, and stores the new item; a re-roll moves a held
// item's options on at its entry's price; what the world refuses changes nothing.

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
    // Gives the account an item of that kind (index 0), grade and options; returns its number.
    int64_t GiveItem(int kind, int grade, int option1, int value1, int option2, int value2) const
    {
        RunSql(Database(), "INSERT INTO items (seq, item_type, item_index, grade, upgrade_count, upgrade_value,"
                           " option_1, option_2, option_value_1, option_value_2) VALUES (" +
                               std::to_string(m_seq) + ", " + std::to_string(kind) + ", 0, " + std::to_string(grade) +
                               ", 0, 0, " + std::to_string(option1) + ", " + std::to_string(option2) + ", " +
                               std::to_string(value1) + ", " + std::to_string(value2) + ")");
        return QueryInt(Database(), "SELECT MAX(db_seq) FROM items");
    }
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

// A re-roll costs the re-roll price of the entry selling the item (entry n: 10n + 6 blue,
// 10n + 7 leaf) by its grade and moves its options on: the first to the next value of its
// range (1 to 5 rolls 2 to 5), a grade 3 item's second between types 3 and 4. Grade 1 has
// nothing to re-roll and pays nothing; an army item, a missing item or a short price is
// refused and changes nothing.
TEST_F(ItemShopScripts, AReRollMovesTheOptionsOnAtTheEntrysPrice)
{
    const struct {
        const char* what;
        int kind, grade, option1, value1, option2, value2;
        int leaf;
        bool rerolled;
        int blueSpent, leafSpent;
        int newValue1, newOption2, newValue2;
    } cases[] = {
        {"grade 1", 0, 1, 0, 0, 0, 0, 100, true, 0, 0, 0, 0, 0},
        {"grade 2", 0, 2, 1, 2, 0, 0, 100, true, 16, 0, 3, 0, 0},
        {"grade 2 at the range's top", 1, 2, 1, 5, 0, 0, 100, true, 26, 0, 2, 0, 0},
        {"grade 3", 2, 3, 1, 4, 3, 5, 100, true, 0, 37, 5, 4, 2},
        {"grade 3 one leaf short", 2, 3, 1, 4, 4, 2, 36, false, 0, 0, 4, 4, 2},
        {"an army item", 5, 1, 0, 0, 0, 0, 100, false, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunSql(Database(), "UPDATE players SET blue = 1000, leaf = " + std::to_string(c.leaf) + PlayerRow());
        const int64_t item = GiveItem(c.kind, c.grade, c.option1, c.value1, c.option2, c.value2);
        const ScriptReply reply =
            Call("item_shop_contents_option_change.php", Seq() + "&nItemDBSeq=" + std::to_string(item));
        ASSERT_NE(nullptr, reply.Server()) << reply.status;
        ASSERT_EQ(c.rerolled ? 1 : 0, reply.Int("bySuccess"));
        EXPECT_EQ(1000 - c.blueSpent, PlayerValue("blue"));
        EXPECT_EQ(c.leaf - c.leafSpent, PlayerValue("leaf"));
        EXPECT_EQ(c.newValue1, ItemValue(item, "option_value_1"));
        EXPECT_EQ(c.newOption2, ItemValue(item, "option_2"));
        EXPECT_EQ(c.newValue2, ItemValue(item, "option_value_2"));
        if (c.rerolled) {
            EXPECT_EQ(item, reply.Int("nItemDBSeq"));
            EXPECT_EQ(c.grade, reply.Int("byItemGrade"));
            EXPECT_EQ(c.newValue1, reply.Int("shOptionValue1"));
            EXPECT_EQ(c.newOption2, reply.Int("byOptionType2"));
            EXPECT_EQ(c.newValue2, reply.Int("shOptionValue2"));
            EXPECT_EQ(PlayerValue("blue"), reply.Int("nMyBlue"));
            EXPECT_EQ(PlayerValue("leaf"), reply.Int("nMyLeaf"));
        }
    }
    const int caller = m_seq;
    m_seq = Login("guest-victim").Int("nSeq");
    const int64_t othersItem = GiveItem(0, 2, 1, 2, 0, 0);
    m_seq = caller;
    EXPECT_EQ(0, Call("item_shop_contents_option_change.php", Seq() + "&nItemDBSeq=" + std::to_string(othersItem))
                     .Int("bySuccess"))
        << "another player's item";
    EXPECT_EQ(2, QueryInt(Database(), "SELECT option_value_1 FROM items WHERE db_seq = " + std::to_string(othersItem)));
}

} // namespace
