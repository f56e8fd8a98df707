/*
 * Sells currency in fixed steps: Report finds the product, settles who receives it, takes the
 * payment, grants the amount and answers the buyer's balances. Any step can refuse by throwing
 * ScriptRefusal, which keeps the later ones from running. The steps share no player record; each
 * loads and saves its own through the store, so each sees what the one before it saved.
 */
#include "tools/local_world/scripts/shops/CurrencyShopScripts.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/publisher/BillingService.h"
#include "tools/local_world/scripts/Payment.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/store/WorldStore.h"

#include <limits>

namespace localworld {

void CurrencyShopScripts::List(const AccountRecord&, const ScriptParams&, testsupport::XmlReply* reply)
{
    CurrencyProducts::AddList(reply);
}

void CurrencyShopScripts::Report(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const CurrencyProducts::Product* product = CurrencyProducts::Find(params.Int("salesidx"));
    // The sales type must match the product's own, so a report cannot name a blue product as leaf.
    if (!product || product->salesType != params.Int("salestype"))
        throw ScriptRefusal("no such product");
    // Settled before Pay, so a present to someone who is not a friend is refused before anything
    // is charged or collected.
    const int receiver = Receiver(account, params);
    Pay(account, *product, params);
    Grant(receiver, *product);
    // Loaded again after Pay and Grant to answer the saved balances. For a present these are still
    // the buyer's, showing the leaf spent but not the amount given.
    const PlayerRecord player = m_store.LoadPlayer(account.seq);
    reply->Int("ret", 1).Text("retmsg", "");
    reply->Int("leaf", player.leaf).Int("blue", player.blue).Int("soul", player.soul);
}

int CurrencyShopScripts::Receiver(const AccountRecord& buyer, const ScriptParams& params)
{
    if (params.Int("presenttype") == 0)
        return buyer.seq;
    const int64_t friendSeq = params.Int("presentseq");
    // The bounds keep the cast to int below exact and the value minus 1 from going under zero.
    if (friendSeq <= 0 || friendSeq > std::numeric_limits<int>::max())
        throw ScriptRefusal("no such friend");
    // Asks for a single friend, with the number just below the wanted one as the position. The
    // comparison after it accepts nothing but an exact match.
    const std::vector<AccountRecord> found = m_store.Friends(buyer.seq, static_cast<int>(friendSeq) - 1, 1);
    if (found.empty() || found.front().seq != friendSeq)
        throw ScriptRefusal("a present goes to a friend");
    return found.front().seq;
}

void CurrencyShopScripts::Pay(const AccountRecord& buyer, const CurrencyProducts::Product& product,
                              const ScriptParams& params)
{
    const bool storePaid = params.Int("buypayment") != 0;
    // The payment way named by the report must be the product's own; otherwise a store product
    // could be had for its price in leaf.
    if (storePaid != product.StorePaid())
        throw ScriptRefusal("the product is not sold that way");
    if (storePaid) {
        // Collect ties the order to this buyer and this product id. No leaf is taken on this path.
        if (!m_billing.Collect(params.Int("OrderID"), buyer.seq, product.storeProductId))
            throw ScriptRefusal("no store purchase to report");
        return;
    }
    PlayerRecord player = m_store.LoadPlayer(buyer.seq);
    // TakeFrom throws when the leaf does not suffice, and then the save below is not reached.
    Payment{0, product.price}.TakeFrom(&player);
    m_store.SavePlayer(buyer.seq, player);
}

void CurrencyShopScripts::Grant(int seq, const CurrencyProducts::Product& product)
{
    PlayerRecord player = m_store.LoadPlayer(seq);
    // The bonus is granted along with the basic amount: product 201 costs 50 leaf and gives 5000 +
    // 500 = 5500 blue.
    const int64_t amount = product.basic + product.bonus;
    switch (product.salesType) {
    case CurrencyProducts::kLeaf:
        player.leaf += amount;
        break;
    case CurrencyProducts::kBlue:
        player.blue += amount;
        break;
    default:
        player.soul += amount;
        break;
    }
    m_store.SavePlayer(seq, player);
}

} // namespace localworld
