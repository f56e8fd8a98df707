// The lottery against the world: the cards with the prizes they have left, spins that pay
// the leaf price and draw the first card with a prize left, and the spins it refuses.

#include "tools/local_world/scripts/shops/LotteryScripts.h"

#include "tests/tools/local_world/LocalWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using localworld::LotteryScripts;
using localworldtest::QueryInt;
using localworldtest::RunSql;
using localworldtest::ScriptReply;
using localworldtest::SignedInWorld;

class LotteryScriptsTest : public SignedInWorld {
  protected:
    std::string Row(int seq) const { return " WHERE seq = " + std::to_string(seq); }
    int64_t Value(const std::string& column) const
    {
        return QueryInt(Database(), "SELECT " + column + " FROM players" + Row(m_seq));
    }
    ScriptReply Spin(int64_t timeIndex = LotteryScripts::kTimeIndex) const
    {
        return Call("gochaspin.php", Seq() + "&email=" + kEmail + "&timeidx=" + std::to_string(timeIndex));
    }
    int64_t Remaining(int rank) const
    {
        for (const auto& card : Call("gochadata.php", "?language=0").Rows("goods"))
            if (card.at("rank") == std::to_string(rank))
                return std::stoll(card.at("remaingoods"));
        return -1;
    }
};

// The cards are drawn in rank order, each until its prizes are gone: the item first, then
// the blue; each spin takes the leaf price, and the list and the reply count the prizes left.
TEST_F(LotteryScriptsTest, SpinsPayTheLeafPriceAndDrawTheCardsInTurn)
{
    const ScriptReply list = Call("gochadata.php", "?language=0");
    ASSERT_NE(nullptr, list.Server()) << list.status;
    EXPECT_EQ(LotteryScripts::kTimeIndex, list.Int("times"));
    EXPECT_EQ(LotteryScripts::kSpinLeaf, list.Int("costleaf"));
    const auto cards = list.Rows("goods");
    ASSERT_EQ(LotteryScripts::Cards().size(), cards.size());
    EXPECT_EQ("6", cards[0].at("goodstype")) << "an item first";
    EXPECT_EQ(list.Int("totalticket"), list.Int("remainticket"));

    const ScriptReply item = Spin();
    ASSERT_EQ(0, item.Int("ret")) << item.body;
    EXPECT_EQ(1, item.Int("rank"));
    EXPECT_EQ(95, item.Int("leaf"));
    EXPECT_EQ(0, item.Int("v_ticketremain0"));
    EXPECT_EQ(1, item.Int("v_ticketout"));
    EXPECT_EQ(1, QueryInt(Database(), "SELECT COUNT(*) FROM items" + Row(m_seq) +
                                          " AND db_seq = " + std::to_string(item.Int("v_itemdbseq"))));
    EXPECT_EQ(0, Remaining(1));

    const int blueCards = static_cast<int>(LotteryScripts::Cards()[1].prizes);
    for (int n = 0; n < blueCards; ++n) {
        const ScriptReply blue = Spin();
        ASSERT_EQ(0, blue.Int("ret")) << n;
        EXPECT_EQ(2, blue.Int("rank"));
        EXPECT_EQ(1000 + 500 * (n + 1), blue.Int("blue"));
    }
    EXPECT_EQ(3, Spin().Int("rank")) << "the blue is gone";
    EXPECT_EQ(1000 + 500 * blueCards, Value("blue"));
    EXPECT_EQ(100 - 5 * (blueCards + 2) + 10, Value("leaf")) << "the leaf card's prize";
}

// Four leaf cannot pay a spin (ret 2); a spin of another time index, of a sold-out lottery
// or of another player's account is refused (ret 1); none changes the player or the cards.
TEST_F(LotteryScriptsTest, ARefusedSpinChangesNothing)
{
    const int other = Login("guest-other").Int("nSeq");
    RunSql(Database(), "UPDATE players SET leaf = 4" + Row(m_seq));
    EXPECT_EQ(2, Spin().Int("ret"));
    RunSql(Database(), "UPDATE players SET leaf = 100" + Row(m_seq));
    EXPECT_EQ(1, Spin(LotteryScripts::kTimeIndex + 1).Int("ret"));
    EXPECT_EQ(1, Call("gochaspin.php", "?seq=" + std::to_string(other) + "&email=" + kEmail + "&timeidx=1").Int("ret"));
    EXPECT_EQ(100, QueryInt(Database(), "SELECT leaf FROM players" + Row(other)));
    EXPECT_EQ(1, Remaining(1));

    for (const LotteryScripts::Card& card : LotteryScripts::Cards())
        RunSql(Database(), "INSERT INTO lottery (rank, drawn) VALUES (" + std::to_string(card.rank) + ", " +
                               std::to_string(card.prizes) + ")");
    EXPECT_EQ(1, Spin().Int("ret")) << "sold out";
    EXPECT_EQ(100, Value("leaf"));
    EXPECT_EQ(0, QueryInt(Database(), "SELECT COUNT(*) FROM items" + Row(m_seq)));
}

} // namespace
