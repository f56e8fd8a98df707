/*
 * Keeps the bag prices as packed words that AddTo hands out as they are and Next unpacks, so the
 * listed price and the charged one come from the same table.
 */
#include "tools/local_world/scripts/shops/BagExpansionPrices.h"

#include "tests/support/net/XmlReply.h"

#include <iterator>
#include <string>

namespace localworld {

namespace {

constexpr int32_t kLeafPriceFlag = 1 << 24;
constexpr int32_t kAmountMask = 0xFFFFFF;
constexpr int32_t kWords[] = {
    200, 400, 600, 800, 1000, kLeafPriceFlag | 10, kLeafPriceFlag | 20, kLeafPriceFlag | 30, kLeafPriceFlag | 40};

} // namespace

void BagExpansionPrices::AddTo(testsupport::XmlReply* reply)
{
    for (size_t i = 0; i < std::size(kWords); ++i)
        reply->Int("nInvenOpenPrice" + std::to_string(i + 1), kWords[i]);
}

bool BagExpansionPrices::Next(int64_t capacity, Price* price)
{
    // A bag of 35 places has bought (35 - 10) / 5 = 5 expansions, so the sixth word applies: 10
    // leaf. At 55 places the index would be 9, past the last word, and a capacity between steps,
    // such as 12, is refused as well.
    const int64_t bought = (capacity - kFirstCapacity) / kPlacesPerExpansion;
    if (capacity < kFirstCapacity || (capacity - kFirstCapacity) % kPlacesPerExpansion != 0 ||
        bought >= static_cast<int64_t>(std::size(kWords)))
        return false;
    price->leaf = (kWords[bought] & kLeafPriceFlag) != 0;
    price->amount = kWords[bought] & kAmountMask;
    return true;
}

} // namespace localworld
