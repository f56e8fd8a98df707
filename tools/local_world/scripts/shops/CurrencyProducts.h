#pragma once
// The currency shop's sample products. Leaf (sales type 0) is sold through the store, each
// product under its store product id; blue (1) and soul (2) are paid with leaf, blue under
// numbers from 200 so that the blue tab lists them. The store catalogue ("greeinapp" of the
// player data) names the store's products.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {
class XmlReply;
}

namespace localworld {

class CurrencyProducts {
  public:
    static constexpr int64_t kLeaf = 0;
    static constexpr int64_t kBlue = 1;
    static constexpr int64_t kSoul = 2;

    struct Product {
        int64_t idx;
        int64_t salesType;
        int64_t itemType;
        // Cents for a store product, leaf otherwise.
        int64_t price;
        int64_t won;
        int64_t basic;
        int64_t bonus;
        // Empty for a product paid with leaf.
        std::string storeProductId;

        bool StorePaid() const { return !storeProductId.empty(); }
    };

    static const std::vector<Product>& All();
    // Null when no product has that number.
    static const Product* Find(int64_t idx);

    // The product list's "data" rows and its gold-payment flag (off).
    static void AddList(testsupport::XmlReply* reply);
    // The store catalogue: "greeinapp" with a "data" row per store product.
    static void AddStoreCatalogue(testsupport::XmlReply* reply);
};

} // namespace localworld
