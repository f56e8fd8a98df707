/*
 * Holds the currency shop's products in one table and writes it out in two forms: the shop's own
 * list with every product, and the store catalogue with just those that have a store product id.
 * Find serves the purchase report from the same table, so what is listed and what is granted
 * agree.
 */
#include "tools/local_world/scripts/shops/CurrencyProducts.h"

#include "tests/support/net/XmlReply.h"

namespace localworld {

const std::vector<CurrencyProducts::Product>& CurrencyProducts::All()
{
    // Built once on the first call and never changed, so pointers from Find stay valid. The values
    // follow the order of Product's fields: product 2 costs 499 and gives 500 + 50 = 550 leaf.
    static const std::vector<Product> products = {
        {1, kLeaf, 0, 99, 1100, 100, 0, "leaf_100"},
        {2, kLeaf, 1, 499, 5500, 500, 50, "leaf_550"},
        {3, kSoul, 0, 5, 0, 5, 0, ""},
        {200, kBlue, 0, 10, 0, 1000, 0, ""},
        {201, kBlue, 1, 50, 0, 5000, 500, ""},
    };
    return products;
}

const CurrencyProducts::Product* CurrencyProducts::Find(int64_t idx)
{
    for (const Product& product : All())
        if (product.idx == idx)
            return &product;
    return nullptr;
}

void CurrencyProducts::AddList(testsupport::XmlReply* reply)
{
    for (const Product& product : All()) {
        // The "dollar" field carries the price whatever the currency: cents for a store product, a
        // leaf amount for the others.
        reply->Row("data", {{"idx", std::to_string(product.idx)},
                            {"salestype", std::to_string(product.salesType)},
                            {"itemtype", std::to_string(product.itemType)},
                            {"dollar", std::to_string(product.price)},
                            {"won", std::to_string(product.won)},
                            {"basic", std::to_string(product.basic)},
                            {"bonus", std::to_string(product.bonus)}});
    }
    reply->Int("goldpaymenttype", 0);
}

void CurrencyProducts::AddStoreCatalogue(testsupport::XmlReply* reply)
{
    std::vector<testsupport::XmlReply::Fields> rows;
    for (const Product& product : All()) {
        if (!product.StorePaid())
            continue;
        // The catalogue has no separate bonus field, so its texts name the sum the buyer receives.
        const std::string amount = std::to_string(product.basic + product.bonus);
        rows.push_back({{"idx", std::to_string(product.idx)},
                        {"productid", product.storeProductId},
                        {"referencename", amount + " leaf"},
                        {"price", std::to_string(product.price)},
                        {"quantity", "1"},
                        {"imageurl", ""},
                        {"description", amount + " leaf"},
                        {"message", ""}});
    }
    reply->Rows("greeinapp", "data", rows);
}

} // namespace localworld
