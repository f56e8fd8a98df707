#pragma once
// The currency shop's scripts: "blueleafshopinformation.php" lists the sample products
// (CurrencyProducts); "salesbuyresult.php" takes a purchase report and answers the buyer's
// new "leaf", "blue" and "soul". A product paid with leaf ("buypayment" 0) costs its price
// in leaf. A store product ("buypayment" 1) is granted once per billing transaction: the
// report names the order number of the billing server's credit ("OrderID"), which must be
// the buyer's verified purchase of that product and not reported before. A present
// ("presenttype" 1) goes to "presentseq", who must be the buyer's friend.

#include "tools/local_world/scripts/shops/CurrencyProducts.h"

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class BillingService;
class ScriptParams;
class WorldStore;

class CurrencyShopScripts {
  public:
    CurrencyShopScripts(WorldStore& store, BillingService& billing) : m_store(store), m_billing(billing) {}

    void List(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void Report(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    // The account that gets the purchase: the buyer, or the friend of a present.
    int Receiver(const AccountRecord& buyer, const ScriptParams& params);
    // Takes the product's price; throws ScriptRefusal when it is not paid for.
    void Pay(const AccountRecord& buyer, const CurrencyProducts::Product& product, const ScriptParams& params);
    void Grant(int seq, const CurrencyProducts::Product& product);

    WorldStore& m_store;
    BillingService& m_billing;
};

} // namespace localworld
