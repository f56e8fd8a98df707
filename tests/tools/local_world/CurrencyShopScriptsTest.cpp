// The currency shop against the world: the product list and the store catalogue the
// player data carries, purchases paid with leaf, store purchases credited once per
// billing transaction, and presents that reach only a friend.

#include "tests/support/net/FakeCipher.h"
#include "tests/tools/local_world/LocalWorld.h"
#include "tools/local_world/publisher/BillingService.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace {

using localworld::BillingService;
using localworldtest::Envelope;
using localworldtest::ParseJson;
using localworldtest::QueryInt;
using localworldtest::RunSql;
using localworldtest::ScriptReply;
using localworldtest::SignedInWorld;

class CurrencyShopScripts : public SignedInWorld {
  protected:
    std::string Row(int seq) const { return " WHERE seq = " + std::to_string(seq); }
    int64_t Value(int seq, const std::string& column) const
    {
        return QueryInt(Database(), "SELECT " + column + " FROM players" + Row(seq));
    }
    // A purchase report as the shop sends it for the product, by the player: with the order
    // number of a store purchase when `order` is not empty, as a present when `presentSeq`
    // is not -1.
    ScriptReply Report(int idx, int salesType, int storePaid, const std::string& order = "", int presentSeq = -1) const
    {
        std::string query = Seq() + "&email=" + kEmail + "&salestype=" + std::to_string(salesType) +
                            "&salesidx=" + std::to_string(idx) +
                            "&requestidx=0&result=0&presenttype=" + (presentSeq == -1 ? "0" : "1") +
                            "&presentemail=&presentseq=" + std::to_string(presentSeq) +
                            "&carrierid=30&buypayment=" + std::to_string(storePaid);
        if (!order.empty())
            query += "&OrderID=" + order;
        return Call("salesbuyresult.php", query);
    }
    Json::Value Billing(const char* script, const std::string& json) const
    {
        httplib::Result result = Post(std::string("/gs/") + script + ".php", Envelope(json));
        EXPECT_TRUE(result && result->status == 200) << script;
        return result ? ParseJson(testsupport::FakeCipher::Decipher(result->body, localworldtest::kKey))
                      : Json::Value();
    }
    // Registers and verifies a store purchase of the product for the account, as the billing
    // flow does; the order number of its credit.
    int64_t BuyInTheStore(int seq, const std::string& productId) const
    {
        return BuyInTheStoreAs(std::to_string(seq), productId);
    }
    // The same, with the account number written as `userSeq` (JSON) in both requests.
    int64_t BuyInTheStoreAs(const std::string& userSeq, const std::string& productId) const
    {
        return Verify(userSeq, Register(userSeq, productId))["GameData"]["ProuctID"].asInt64();
    }
    // The billing flow's registration of a store purchase: its transaction id.
    std::string Register(const std::string& userSeq, const std::string& productId) const
    {
        return Billing(BillingService::kRegister,
                       "{\"UserSeq\":" + userSeq + ",\"ItemId\":\"" + productId + "\"}")["transactionId"]
            .asString();
    }
    // The billing flow's verification of the store's payment of that transaction.
    Json::Value Verify(const std::string& userSeq, const std::string& id) const
    {
        return Billing(BillingService::kVerify, "{\"UserSeq\":" + userSeq + ",\"Purchases\":[{\"transactionId\":\"" +
                                                    id + "\",\"marketTID\":\"M-" + id + "\"}]}");
    }
};

// The list holds every currency with its price and amounts; the player data names the
// store's products under the numbers the list gives them.
TEST_F(CurrencyShopScripts, TheListAndTheStoreCatalogueNameTheSameProducts)
{
    const ScriptReply list = Call("blueleafshopinformation.php", Seq() + "&type=0");
    ASSERT_NE(nullptr, list.Server()) << list.status;
    const auto products = list.Rows(nullptr);
    std::map<std::string, std::string> typeOf;
    for (const auto& product : products) {
        for (const char* field : {"idx", "salestype", "itemtype", "dollar", "won", "basic", "bonus"})
            EXPECT_EQ(1u, product.count(field)) << field;
        typeOf[product.at("idx")] = product.at("salestype");
    }
    EXPECT_EQ(0, list.Int("goldpaymenttype"));
    std::set<std::string> types;
    for (const auto& [idx, type] : typeOf)
        types.insert(type);
    EXPECT_EQ((std::set<std::string>{"0", "1", "2"}), types) << "leaf, blue and soul";

    const auto catalogue = PlayerData(m_seq).Rows("greeinapp");
    ASSERT_FALSE(catalogue.empty());
    for (const auto& product : catalogue) {
        EXPECT_EQ("0", typeOf[product.at("idx")]) << "the store sells leaf: " << product.at("idx");
        EXPECT_FALSE(product.at("productid").empty());
    }
}

// Blue and soul cost their price in leaf and add basic and bonus; a report the world does
// not take changes nothing.
TEST_F(CurrencyShopScripts, AProductPaidWithLeafCostsItsPrice)
{
    const struct {
        const char* what;
        int idx, salesType, storePaid;
        int leaf;
        bool sold;
        int leafAfter, blueAfter, soulAfter;
    } cases[] = {
        {"1,000 blue for 10 leaf", 200, 1, 0, 100, true, 90, 2000, 10},
        {"5,000 and 500 blue for 50 leaf", 201, 1, 0, 100, true, 50, 6500, 10},
        {"5 soul for 5 leaf", 3, 2, 0, 100, true, 95, 1000, 15},
        {"one leaf short", 201, 1, 0, 49, false, 49, 1000, 10},
        {"the wrong kind", 200, 2, 0, 100, false, 100, 1000, 10},
        {"no such product", 999, 1, 0, 100, false, 100, 1000, 10},
        {"said to be bought in the store", 200, 1, 1, 100, false, 100, 1000, 10},
        {"a store product said to be paid with leaf", 1, 0, 0, 100, false, 100, 1000, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunSql(Database(),
               "UPDATE players SET leaf = " + std::to_string(c.leaf) + ", blue = 1000, soul = 10" + Row(m_seq));
        const ScriptReply reply = Report(c.idx, c.salesType, c.storePaid);
        ASSERT_NE(nullptr, reply.Server()) << reply.status;
        EXPECT_EQ(c.sold ? 1 : 0, reply.Int("ret"));
        EXPECT_EQ(c.leafAfter, Value(m_seq, "leaf"));
        EXPECT_EQ(c.blueAfter, Value(m_seq, "blue"));
        EXPECT_EQ(c.soulAfter, Value(m_seq, "soul"));
        if (c.sold) {
            EXPECT_EQ(c.leafAfter, reply.Int("leaf"));
            EXPECT_EQ(c.blueAfter, reply.Int("blue"));
            EXPECT_EQ(c.soulAfter, reply.Int("soul"));
        } else {
            EXPECT_EQ("serv_msg_000", reply.Text("retmsg"));
        }
    }
}

// A store purchase is granted when its report names the order of the buyer's verified
// purchase of that product, and only once: a report sent again, one naming another
// product's or another account's order, or an order that was never verified adds nothing.
TEST_F(CurrencyShopScripts, AStorePurchaseIsCreditedOncePerBillingTransaction)
{
    const int other = Login("guest-other").Int("nSeq");
    const int64_t order = BuyInTheStore(m_seq, "leaf_100");
    const int64_t othersOrder = BuyInTheStore(other, "leaf_100");
    const int64_t biggerPack = BuyInTheStore(m_seq, "leaf_550");
    const ScriptReply first = Report(1, 0, 1, std::to_string(order));
    ASSERT_EQ(1, first.Int("ret")) << first.body;
    EXPECT_EQ(200, first.Int("leaf"));
    EXPECT_EQ(200, Value(m_seq, "leaf"));

    const struct {
        const char* what;
        std::string order;
    } refused[] = {
        {"the same order again", std::to_string(order)},
        {"another account's order", std::to_string(othersOrder)},
        {"the order of another product", std::to_string(biggerPack)},
        {"an order never verified", "99"},
        {"no order", ""},
    };
    for (const auto& call : refused) {
        EXPECT_EQ(0, Report(1, 0, 1, call.order).Int("ret")) << call.what;
    }
    EXPECT_EQ(200, Value(m_seq, "leaf"));
    EXPECT_EQ(100, Value(other, "leaf"));
    EXPECT_EQ(1, Report(2, 0, 1, std::to_string(biggerPack)).Int("ret"));
    EXPECT_EQ(750, Value(m_seq, "leaf"));
}

// A store purchase the world verified before it was stopped is granted after it starts
// again, once: the credit and its collection are in the world's file.
TEST_F(CurrencyShopScripts, AStorePurchaseVerifiedBeforeARestartIsGrantedOnceAfterIt)
{
    const int64_t order = BuyInTheStore(m_seq, "leaf_100");
    for (const int granted : {1, 0}) {
        m_world.reset();
        m_world = Start(Folder());
        ASSERT_NE(nullptr, m_world) << m_error;
        ASSERT_EQ(m_seq, Login(kEmail).Int("nSeq"));
        EXPECT_EQ(granted, Report(1, 0, 1, std::to_string(order)).Int("ret"));
        EXPECT_EQ(200, Value(m_seq, "leaf"));
    }
}

// A world restarted after any step of a store purchase (register, verify, consume, the
// game server's report) keeps what it answered and the game's log-in: the game goes on with
// the cookie it has, and the payment is granted exactly once.
TEST_F(CurrencyShopScripts, AStorePurchaseIsGrantedOnceWhicheverStepTheWorldRestartsAfter)
{
    const char* steps[] = {"register", "verify", "consume", "report"};
    for (const char* restartAfter : steps) {
        SCOPED_TRACE(std::string("restarted after ") + restartAfter);
        const int64_t leafBefore = Value(m_seq, "leaf");
        const auto after = [&](const char* step) {
            if (std::string(step) != restartAfter)
                return;
            m_world.reset();
            m_world = Start(Folder());
            ASSERT_NE(nullptr, m_world) << m_error;
        };
        const std::string id = Register(std::to_string(m_seq), "leaf_100");
        after("register");
        const Json::Value verified = Verify(std::to_string(m_seq), id);
        ASSERT_EQ(0, verified["QuorrinBillingData"]["results"][0]["result"].asInt());
        const std::string order = std::to_string(verified["GameData"]["ProuctID"].asInt64());
        after("verify");
        const Json::Value consumed =
            Billing(BillingService::kConsume, "{\"transactionIds\":[{\"transactionId\":\"" + id + "\"}]}");
        EXPECT_EQ(0, consumed["results"][0]["result"].asInt());
        after("consume");
        EXPECT_EQ(1, Report(1, 0, 1, order).Int("ret")) << "the log-in and the credit outlive the restart";
        after("report");
        EXPECT_EQ(0, Report(1, 0, 1, order).Int("ret")) << "granted once";
        EXPECT_EQ(leafBefore + 100, Value(m_seq, "leaf"));
    }
}

// A billing request whose account number is no whole number in range is still answered, and
// its purchase is credited to no account.
TEST_F(CurrencyShopScripts, AStorePurchaseWithADamagedAccountNumberIsCreditedToNoAccount)
{
    for (const char* userSeq : {"18446744073709551615", "1e30", "1.5", "\"7\"", "null"}) {
        SCOPED_TRACE(userSeq);
        const int64_t order = BuyInTheStoreAs(userSeq, "leaf_100");
        ASSERT_GT(order, 0);
        EXPECT_EQ(0, Report(1, 0, 1, std::to_string(order)).Int("ret"));
    }
    EXPECT_EQ(100, Value(m_seq, "leaf"));
}

// A present is paid by the buyer and reaches the friend it names; a player who is not the
// buyer's friend gets nothing and the buyer pays nothing.
TEST_F(CurrencyShopScripts, APresentReachesOnlyAFriend)
{
    const int friendSeq = Login("guest-friend").Int("nSeq");
    const int stranger = Login("guest-stranger").Int("nSeq");
    RunSql(Database(), "INSERT INTO friends (seq, friend) VALUES (" + std::to_string(m_seq) + ", " +
                           std::to_string(friendSeq) + ")");
    auto present = [this](int to) { return Report(200, 1, 0, "", to); };
    EXPECT_EQ(0, present(stranger).Int("ret"));
    EXPECT_EQ(0, present(0).Int("ret"));
    EXPECT_EQ(100, Value(m_seq, "leaf"));
    EXPECT_EQ(1000, Value(stranger, "blue"));

    const ScriptReply sent = present(friendSeq);
    ASSERT_EQ(1, sent.Int("ret")) << sent.body;
    EXPECT_EQ(90, sent.Int("leaf"));
    EXPECT_EQ(1000, sent.Int("blue")) << "the buyer's own blue";
    EXPECT_EQ(2000, Value(friendSeq, "blue"));
}

} // namespace
