/*
 * Serves the inventory page by changing the account's player record and held items in the store.
 * Selling goes through SellItem, which removes the item and values it, and then CreditBlue, which
 * adds the blue. An upgrade takes its price through Charge before the draw decides the result.
 * Player records are loaded, changed and saved as a whole, so a copy read before another method's
 * save must not be saved after it.
 */
#include "tools/local_world/scripts/shops/ItemScripts.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/Payment.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/scripts/WorldRandom.h"
#include "tools/local_world/scripts/shops/BagExpansionPrices.h"
#include "tools/local_world/scripts/shops/ItemTable.h"
#include "tools/local_world/store/WorldStore.h"

#include <string>

namespace localworld {

namespace {

constexpr int64_t kUpgradeSucceeded = 0;
constexpr int64_t kUpgradeFailed = 1;

// The value of an item of that grade: grade 2 is worth half as much again, grade 3 twice.
int64_t ValueByGrade(int64_t value, int64_t grade)
{
    // Multiplies before dividing, since 3 / 2 alone would be 1 in integers. A base value of 15
    // gives 15 at grade 1, 45 / 2 = 22 at grade 2 (the half is dropped) and 30 at grade 3. Any
    // other grade is worth nothing.
    switch (grade) {
    case 1:
        return value;
    case 2:
        return value * 3 / 2;
    case 3:
        return value * 2;
    default:
        return 0;
    }
}

} // namespace

void ItemScripts::OpenInventory(const AccountRecord& account, const ScriptParams&, testsupport::XmlReply* reply)
{
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    BagExpansionPrices::Price price;
    // The current capacity alone decides the price: a bag of 10 places pays 200 blue and grows to
    // 15.
    if (!BagExpansionPrices::Next(player.slotCount, &price))
        throw ScriptRefusal("the bag cannot grow");
    // A reference into the player record, so the subtraction below changes the very field that is
    // saved and answered.
    int64_t& balance = price.leaf ? player.leaf : player.blue;
    if (balance < price.amount)
        throw ScriptRefusal("the expansion is not paid for");
    balance -= price.amount;
    player.slotCount += BagExpansionPrices::kPlacesPerExpansion;
    m_store.SavePlayer(account.seq, player);
    reply->Int("bySuccess", 1).Text("szMessage", "").Int("nCount", player.slotCount);
    reply->Int("nBlue", player.blue).Int("nLeaf", player.leaf);
}

void ItemScripts::Sell(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const int64_t dbSeq = params.Int("nItemDBSeq");
    // Must come before the credit: it throws when the item is not held, and then no blue is added.
    const int64_t price = SellItem(account.seq, dbSeq);
    const int64_t blue = CreditBlue(account.seq, price);
    reply->Int("bySuccess", 1).Text("szMessage", "").Int("nItemDBSeq", dbSeq);
    reply->Int("nPriceSell", price).Int("nUserBlue", blue);
}

void ItemScripts::AutoSell(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const std::vector<int64_t> dbSeqs = params.IntList("nItemDBSeq");
    if (dbSeqs.empty())
        throw ScriptRefusal("no item to sell");
    int64_t total = 0;
    std::string sold;
    for (int64_t dbSeq : dbSeqs) {
        total += SellItem(account.seq, dbSeq);
        sold += (sold.empty() ? "" : ".") + std::to_string(dbSeq);
    }
    // The blue is credited once, for the sum of all the items, after the last one has been
    // removed.
    const int64_t blue = CreditBlue(account.seq, total);
    reply->Int("bySuccess", 1).Text("szMessage", "").Text("nItemDBSeq", sold);
    reply->Int("nPriceSell", total).Int("nUserBlue", blue);
}

int64_t ItemScripts::SellItem(int seq, int64_t dbSeq)
{
    // The record is a copy, so its type, index and grade can still be read after the removal
    // below.
    const std::optional<ItemRecord> item = m_store.FindItem(seq, dbSeq);
    if (!item)
        throw ScriptRefusal("item " + std::to_string(dbSeq) + " is not held");
    m_store.RemoveItem(seq, dbSeq);
    const testsupport::ItemFileRow* properties = ItemTable::Find(item->type, item->index);
    // An item without a table row is still removed, but brings 0 blue.
    return properties ? ValueByGrade(properties->baseValue, item->grade) : 0;
}

void ItemScripts::Upgrade(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    std::optional<ItemRecord> item = m_store.FindItem(account.seq, params.Int("nItemDBSeq"));
    ItemUpgradeOffers::Offer offer;
    // The missing item is tested first, as the offer lookup dereferences it.
    if (!item || !m_upgradeOffers.For(*item, &offer))
        throw ScriptRefusal("no upgrade for that item");
    PlayerRecord player;
    // Paid before the draw, so a failed attempt costs the same as a successful one. It also fills
    // `player` with the balances left, which the reply reports.
    Charge(account.seq, offer.bluePrice, offer.leafPrice, &player);
    // Kept now because a success overwrites the item's bonus, and the reply shows both the old and
    // the new one.
    const int64_t bonusBefore = item->upgradeValue;
    // The comparison includes the rate itself: at a rate of 300 the draws 0 to 300 succeed, 301 of
    // the 1000, and at a rate of 0 a draw of 0 still does.
    const bool succeeded = m_random.PerMille() <= offer.successRate;
    if (succeeded) {
        item->upgradeCount += 1;
        item->upgradeValue = offer.nextBonus;
        m_store.PutItem(account.seq, *item);
    }
    ItemUpgradeOffers::Offer next;
    // Asked with the item as it now stands: after a success this is the offer for the level above
    // the new one, after a failure the one for the level just attempted.
    m_upgradeOffers.For(*item, &next);
    reply->Int("bySuccess", 1).Text("szMessage", "").Int("nItemDBSeq", item->dbSeq);
    reply->Int("byUpgradeResult", succeeded ? kUpgradeSucceeded : kUpgradeFailed);
    reply->Int("byUpgradeIs", item->upgradeCount).Int("byUpgradeMax", offer.maximumLevel);
    reply->Int("shUpgradeValueOld", bonusBefore).Int("shUpgradeValueNew", item->upgradeValue);
    reply->Int("shUpgradeNextSuccessRate", next.successRate).Int("nUpgradeNextPriceBlue", next.bluePrice);
    reply->Int("nUpgradeNextPriceLeaf", next.leafPrice).Int("nMyBlue", player.blue).Int("nMyLeaf", player.leaf);
}

void ItemScripts::Charge(int seq, int64_t blue, int64_t leaf, PlayerRecord* player)
{
    *player = m_store.LoadPlayer(seq);
    // Throws when either currency falls short, before anything is saved.
    Payment{blue, leaf}.TakeFrom(player);
    m_store.SavePlayer(seq, *player);
}

int64_t ItemScripts::CreditBlue(int seq, int64_t amount)
{
    // Loads the record afresh, so the caller must have saved its own changes to the player before
    // calling.
    PlayerRecord player = m_store.LoadPlayer(seq);
    player.blue += amount;
    m_store.SavePlayer(seq, player);
    return player.blue;
}

} // namespace localworld
