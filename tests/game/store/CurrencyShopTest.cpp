#include "game/store/CurrencyShop.h"

#include "game/foundation/popups/PopupManager.h"
#include "game/store/PurchaseResultReporter.h"
#include "tests/support/app/testbeds/OfferTestBed.h"
#include "tests/support/net/XmlReply.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::OfferTestBed;
using testsupport::XmlReply;

constexpr const char* kListScript = "blueleafshopinformation";

struct Row {
    int idx;
    int salesType;
    int basic;
    int bonus;
    const char* eventText;
};

XmlReply ListReply(const std::vector<Row>& rows, int goldPayment)
{
    XmlReply reply;
    for (const Row& row : rows) {
        XmlReply::Fields fields = {{"idx", std::to_string(row.idx)},       {"salestype", std::to_string(row.salesType)},
                                   {"itemtype", "1"},                         {"dollar", "199"},
                                   {"won", "2000"},                           {"basic", std::to_string(row.basic)},
                                   {"bonus", std::to_string(row.bonus)}};
        if (row.eventText)
            fields.push_back({"eventmsg", row.eventText});
        reply.Row("data", fields);
    }
    return reply.Int("goldpaymenttype", goldPayment);
}

std::vector<int> Indexes(const std::vector<CurrencyProduct*>& products)
{
    std::vector<int> indexes;
    for (const CurrencyProduct* product : products)
        indexes.push_back(product->idx);
    return indexes;
}

class CurrencyShopTest : public ::testing::Test {
  protected:
    void SetUp() override { CurrencyShop::SetTab(1); }
    void TearDown() override { CurrencyShop::SetTab(0); }

    // Opens the shop and runs frames until its list reply has been taken.
    void OpenWithReply(const XmlReply& reply, const testsupport::FakeReplyOptions& options = {})
    {
        bed.Server().QueueReply(kListScript, reply, options);
        shop = std::make_unique<CurrencyShop>(false);
        ASSERT_TRUE(bed.FramesUntil([this] {
            shop->Update();
            return shop->GetState() > CurrencyShop::kWaitList;
        }));
    }
    bool RunUntilClosed()
    {
        return bed.FramesUntil([this] {
            shop->Update();
            return shop->IsClosed();
        });
    }

    OfferTestBed bed;
    std::unique_ptr<CurrencyShop> shop;
};

// Leaf is always bought in the store, blue only with the gold flag, soul always with leaf.
TEST_F(CurrencyShopTest, TheGoldFlagDecidesWhetherBlueIsPaidInTheStore)
{
    for (int gold : {0, 1}) {
        OpenWithReply(ListReply({{1, 0, 100, 10, nullptr}, {2, 1, 50, 0, nullptr}, {3, 2, 0, 5, nullptr}}, gold));
        const auto& products = CurrencyShop::GetProducts();
        ASSERT_EQ(3u, products.size()) << gold;
        EXPECT_TRUE(products[0]->storePaid) << gold;
        EXPECT_EQ(gold != 0, products[1]->storePaid) << gold;
        EXPECT_FALSE(products[2]->storePaid) << gold;
        EXPECT_EQ(10, products[0]->bonusPercent);
        EXPECT_EQ(0, products[2]->bonusPercent) << "basic 0 gives no percentage";
    }
}

TEST_F(CurrencyShopTest, TheRequestAsksForTheUserAndTypeZero)
{
    OpenWithReply(ListReply({{1, 0, 100, 10, nullptr}}, 0));
    const auto requests = bed.RequestsOf(kListScript);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(std::to_string(OfferTestBed::kUserSeq), requests[0].params.at("seq"));
    EXPECT_EQ("0", requests[0].params.at("type"));
}

// Payment method 0 (the store's market): idx above 100 hidden; tab 2 without the gold flag
// shows exactly the blue products from idx 200 on.
TEST_F(CurrencyShopTest, RefreshListFollowsTabIndexAndGoldFlag)
{
    const std::vector<Row> rows = {{99, 0, 1, 0, nullptr},  {100, 1, 1, 0, nullptr}, {101, 1, 1, 0, nullptr},
                                   {199, 1, 1, 0, nullptr}, {200, 1, 1, 0, nullptr}, {250, 1, 1, 0, nullptr},
                                   {98, 2, 1, 0, nullptr}};
    struct Case {
        int tab;
        int gold;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {0, 0, {99, 100, 98}},
        {1, 0, {99}},
        {2, 0, {200, 250}},
        {2, 1, {100}},
        {3, 0, {98}},
        {4, 0, {}},
    };
    for (const Case& c : cases) {
        OpenWithReply(ListReply(rows, c.gold));
        PurchaseResultReporter::GetInstance()->BeginPayment();
        ASSERT_EQ(0, PurchaseResultReporter::GetInstance()->GetPaymentMethod());
        CurrencyShop::SetTab(c.tab);
        shop->RefreshList();
        EXPECT_EQ(c.shown, Indexes(shop->GetVisibleList())) << "tab " << c.tab << " gold " << c.gold;
    }
}

TEST_F(CurrencyShopTest, AnEventTextIsKeptInThePlayersLanguage)
{
    OpenWithReply(ListReply({{1, 0, 100, 10, "Double bonus today"}}, 0));
    ASSERT_EQ(1u, CurrencyShop::GetProducts().size());
    EXPECT_EQ("Double bonus today", CurrencyShop::GetProducts()[0]->eventText);
}

// A failed or unreadable list closes the shop and leaves the server error for the next screen;
// the products of an earlier list are not half replaced.
TEST_F(CurrencyShopTest, ABadListClosesTheShopWithTheServerErrorPending)
{
    XmlReply missingBonus;
    missingBonus.Row("data", {{"idx", "1"}, {"salestype", "0"}, {"itemtype", "0"}, {"dollar", "1"}, {"won", "1"},
                              {"basic", "1"}});
    struct Case {
        const char* name;
        XmlReply reply;
        testsupport::FakeReplyOptions::Key key;
    };
    const Case cases[] = {{"other key", ListReply({{1, 0, 1, 0, nullptr}}, 0), testsupport::FakeReplyOptions::Key::Other},
                          {"no bonus", missingBonus, testsupport::FakeReplyOptions::Key::Current}};
    for (const Case& c : cases) {
        PopupManager::GetInstance()->SetServerErrorPending(false);
        testsupport::FakeReplyOptions options;
        options.key = c.key;
        options.otherKey = "another key";
        OpenWithReply(c.reply, options);
        EXPECT_TRUE(RunUntilClosed()) << c.name;
        EXPECT_TRUE(PopupManager::GetInstance()->IsServerErrorPending()) << c.name;
        EXPECT_TRUE(CurrencyShop::GetProducts().empty()) << c.name;
    }
}

TEST_F(CurrencyShopTest, TheDestructorClearsOnlyThePresentTarget)
{
    SocialUser* target = reinterpret_cast<SocialUser*>(&bed);
    CurrencyShop::s_presentTarget = target;
    CurrencyShop::SetTab(3);
    shop = std::make_unique<CurrencyShop>(false);
    shop.reset();
    EXPECT_EQ(nullptr, CurrencyShop::s_presentTarget);
    EXPECT_EQ(3, CurrencyShop::GetTab());
}

} // namespace
