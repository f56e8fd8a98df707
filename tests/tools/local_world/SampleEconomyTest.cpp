// The sample economy against the world: every item the shop sells, in each currency it takes,
// bought, upgraded to its limit or not at all, and sold leaves the player no richer in blue
// than the purchase left them; a leaf purchase is counted at the blue that leaf buys in the
// blue shop at its leanest rate.

#include "tests/support/tables/ItemFileRow.h"
#include "tests/support/tables/SampleGameData.h"
#include "tests/tools/local_world/LocalWorld.h"
#include "tools/local_world/scripts/shops/CurrencyProducts.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using localworld::CurrencyProducts;
using localworldtest::QueryInt;
using localworldtest::RunSql;
using localworldtest::ScriptReply;
using localworldtest::SignedInWorld;

constexpr int64_t kBlue = 1000000;
constexpr int64_t kLeaf = 10000;
constexpr int kFirstArmyKind = 5;
constexpr int kBluePurchase = 1;
constexpr int kLeafPurchase = 2;
// Upgrade attempts allowed per level before the test gives up on reaching the limit.
constexpr int kAttemptsPerLevel = 50;

// The least blue one leaf buys in the blue shop.
double LeanestBluePerLeaf()
{
    double leanest = std::numeric_limits<double>::max();
    for (const CurrencyProducts::Product& product : CurrencyProducts::All()) {
        if (product.salesType == CurrencyProducts::kBlue && product.price > 0)
            leanest = std::min(leanest, static_cast<double>(product.basic + product.bonus) / product.price);
    }
    return leanest;
}

int UpgradeLimit(int kind, int index)
{
    for (const testsupport::ItemFileRow& item : testsupport::SampleGameData::ItemRows()) {
        if (item.kind == kind && item.index == index)
            return item.upgradeLimit;
    }
    return 0;
}

class SampleEconomy : public SignedInWorld {
  protected:
    int64_t PlayerValue(const std::string& column) const
    {
        return QueryInt(Database(), "SELECT " + column + " FROM players WHERE seq = " + std::to_string(m_seq));
    }
    int64_t UpgradeLevel(int64_t dbSeq) const
    {
        return QueryInt(Database(), "SELECT upgrade_count FROM items WHERE db_seq = " + std::to_string(dbSeq));
    }
    void UpgradeTo(int64_t dbSeq, int limit)
    {
        for (int attempt = 0; attempt < kAttemptsPerLevel * limit && UpgradeLevel(dbSeq) < limit; ++attempt) {
            const ScriptReply reply =
                Call("item_shop_contents_upgrade.php", Seq() + "&nItemDBSeq=" + std::to_string(dbSeq));
            ASSERT_EQ(1, reply.Int("bySuccess")) << reply.status << " " << reply.body;
        }
        EXPECT_EQ(limit, UpgradeLevel(dbSeq));
    }
};

TEST_F(SampleEconomy, NoItemSellsForMoreBlueThanItCost)
{
    const double bluePerLeaf = LeanestBluePerLeaf();
    ASSERT_GT(bluePerLeaf, 0.0);
    for (const testsupport::ItemShopFileRow& entry : testsupport::SampleGameData::ItemShopRows()) {
        for (const int grade : {kBluePurchase, kLeafPurchase}) {
            if (grade == kLeafPurchase && entry.kind >= kFirstArmyKind)
                continue;
            for (const int upgrades : {0, UpgradeLimit(entry.kind, entry.itemIndex)}) {
                SCOPED_TRACE("entry " + std::to_string(entry.shopSequenceNumber) + " grade " + std::to_string(grade) +
                             " upgrades " + std::to_string(upgrades));
                RunSql(Database(), "UPDATE players SET blue = " + std::to_string(kBlue) +
                                       ", leaf = " + std::to_string(kLeaf) + " WHERE seq = " + std::to_string(m_seq));
                const ScriptReply bought =
                    Call("item_shop_contents_buy.php", Seq() + "&nItemSeq=" + std::to_string(entry.shopSequenceNumber) +
                                                           "&byItemGrade=" + std::to_string(grade));
                ASSERT_EQ(1, bought.Int("bySuccess")) << bought.status << " " << bought.body;
                const int64_t dbSeq = bought.Int("nItemDBSeq");
                UpgradeTo(dbSeq, upgrades);
                const ScriptReply sold =
                    Call("item_shop_contents_sell.php", Seq() + "&nItemDBSeq=" + std::to_string(dbSeq));
                ASSERT_EQ(1, sold.Int("bySuccess")) << sold.status << " " << sold.body;
                const int64_t blueGained = PlayerValue("blue") - kBlue;
                const int64_t leafSpent = kLeaf - PlayerValue("leaf");
                EXPECT_LE(static_cast<double>(blueGained), static_cast<double>(leafSpent) * bluePerLeaf)
                    << "sold for " << sold.Int("nPriceSell");
            }
        }
    }
}

} // namespace
