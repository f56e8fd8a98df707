// The deck screen's purchases against the world: deck slots at the prices the player data
// lists, up to the full deck bar, and packs of skill uses for owned skills.

#include "tests/tools/local_world/LocalWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using localworldtest::QueryInt;
using localworldtest::RunSql;
using localworldtest::ScriptReply;
using localworldtest::SignedInWorld;

// Buys deck slots and packs of skill uses, then compares each reply with what the database holds
// for the player. SetPlayer writes the amounts a case starts from, the script is called, and Value
// reads the columns back. Slot prices are taken from the player data rather than written here. A
// price carries its currency in this bit: when it is set the price is in leaf, otherwise in blue,
// and the 24 bits below hold the amount, so kLeafWord + 30 means 30 leaf.
constexpr int kLeafWord = 1 << 24;

class DeckPurchaseScripts : public SignedInWorld {
  protected:
    std::string Where() const { return " WHERE seq = " + std::to_string(m_seq); }
    // The text goes into the SET clause as it is, so one call can change several columns, but only
    // in the signed-in player's row.
    void SetPlayer(const std::string& values) const { RunSql(Database(), "UPDATE players SET " + values + Where()); }
    int64_t Value(const std::string& column) const
    {
        return QueryInt(Database(), "SELECT " + column + " FROM players" + Where());
    }
};

// The sample player starts with three slots, 1000 blue and 100 leaf.
TEST_F(DeckPurchaseScripts, EachSlotCostsThePriceThePlayerDataListsUntilTheDeckIsFull)
{
    const ScriptReply data = PlayerData(m_seq);
    std::vector<int> prices;
    for (int i = 1; i <= 4; ++i)
        prices.push_back(data.Int(("nDeckOpenPrice" + std::to_string(i)).c_str()));
    ASSERT_EQ(3, data.Int("byDeckCount"));
    // Here open is the number of slots before the purchase: the fourth and fifth slots cost the
    // first price, the sixth the second. The rows must stay in this order, since each purchase
    // leaves the count that the next one sends.
    const struct {
        int open;
        int price;
    } slots[] = {{3, prices[0]}, {4, prices[0]}, {5, prices[1]}};
    for (const auto& slot : slots) {
        // Refills the money but leaves deck_count alone, so the count climbs from 3 to 6 through
        // the purchases themselves.
        SetPlayer("blue = 5000, leaf = 100");
        const bool leaf = (slot.price & kLeafWord) != 0;
        const int amount = slot.price & (kLeafWord - 1);
        // With an amount of 0 the balance checks below would pass although nothing was charged.
        ASSERT_GT(amount, 0) << slot.open;
        const ScriptReply reply = Call("open_deck.php", Seq() + "&nIsDeckOpen=" + std::to_string(slot.open));
        ASSERT_EQ(1, reply.Int("bySuccess")) << slot.open;
        EXPECT_EQ(slot.open + 1, reply.Int("nCount")) << slot.open;
        // Only the currency of the price may go down; the other must keep its starting amount.
        EXPECT_EQ(leaf ? 5000 : 5000 - amount, reply.Int("nBlue")) << slot.open;
        EXPECT_EQ(leaf ? 100 - amount : 100, reply.Int("nLeaf")) << slot.open;
        EXPECT_EQ(slot.open + 1, Value("deck_count")) << slot.open;
        EXPECT_EQ(reply.Int("nBlue"), Value("blue")) << slot.open;
    }
    EXPECT_EQ(6, PlayerData(m_seq).Int("byDeckCount"));

    // Here open is the stored count, while values holds what the request claims; the stale row has
    // 4 stored and sends 3. The row one blue short relies on the first price being in blue.
    const struct {
        const char* what;
        int open;
        std::string values;
        int blue;
    } refusals[] = {
        {"a full deck", 6, "&nIsDeckOpen=6", 5000},
        {"a stale count", 4, "&nIsDeckOpen=3", 5000},
        {"one blue short", 4, "&nIsDeckOpen=4", (prices[0] & (kLeafWord - 1)) - 1},
        {"no count", 4, "", 5000},
    };
    for (const auto& refusal : refusals) {
        // Sets the count as well as the blue, so no refusal depends on the case before it.
        SetPlayer("deck_count = " + std::to_string(refusal.open) + ", blue = " + std::to_string(refusal.blue));
        const ScriptReply reply = Call("open_deck.php", Seq() + refusal.values);
        EXPECT_EQ(0, reply.Int("bySuccess")) << refusal.what;
        EXPECT_EQ("serv_msg_000", reply.Text("szMessage")) << refusal.what;
        EXPECT_EQ(refusal.open, Value("deck_count")) << refusal.what;
        EXPECT_EQ(refusal.blue, Value("blue")) << refusal.what;
    }
}

// The sample skills' uses are free; the player owns skill 0 with 5 uses.
TEST_F(DeckPurchaseScripts, APackOfUsesIsAddedToAnOwnedSkill)
{
    const std::string own = Seq() + "&email=" + kEmail;
    // usesAfter is a running total: 5 + 10 = 15, + 30 = 45, + 100 = 145. The refused rows come
    // last and must leave it at 145.
    const struct {
        const char* what;
        std::string values;
        int ret;
        int usesAfter;
    } purchases[] = {
        {"ten", "&skillindex=0&count=10", 1, 15},
        {"thirty", "&skillindex=0&count=30", 1, 45},
        {"a hundred", "&skillindex=0&count=100", 1, 145},
        {"another pack size", "&skillindex=0&count=5", 0, 145},
        {"a negative count", "&skillindex=0&count=-10", 0, 145},
        {"a skill not owned", "&skillindex=3&count=10", 0, 145},
        {"no skill", "&count=10", 0, 145},
    };
    for (const auto& purchase : purchases) {
        const ScriptReply reply = Call("skillcount_buy.php", own + purchase.values);
        ASSERT_NE(nullptr, reply.Server()) << purchase.what;
        EXPECT_EQ(purchase.ret, reply.Int("ret")) << purchase.what;
        if (purchase.ret == 1) {
            EXPECT_EQ(0, reply.Int("skillindex")) << purchase.what;
            EXPECT_EQ(purchase.usesAfter, reply.Int("isskillcount")) << purchase.what;
            // The packs cost nothing, so both balances stay at their starting amounts.
            EXPECT_EQ(1000, reply.Int("blue")) << purchase.what;
            EXPECT_EQ(100, reply.Int("leaf")) << purchase.what;
        } else {
            EXPECT_EQ("serv_msg_000", reply.Text("retmsg")) << purchase.what;
        }
        // Selects by player only, which gives the uses of skill 0 as long as that is the player's
        // one skill row.
        EXPECT_EQ(purchase.usesAfter, QueryInt(Database(), "SELECT use_count FROM skills" + Where())) << purchase.what;
    }
    // Must come before the purchase below, which adds another 10 uses.
    EXPECT_EQ("145", PlayerData(m_seq).Rows("skilldata").at(0).at("nSkillCount"));
    EXPECT_EQ(1, Call("skillcount_buy.php", Seq() + "&skillindex=0&count=10").Int("ret"))
        << "the log-in proves the player without its e-mail";
}

} // namespace
