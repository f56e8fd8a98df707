/*
 * Keeps the deck slot prices as packed words, so that the list sent to the game and the price
 * charged for a slot come from the same table. AddTo sends the words as they are, and Next unpacks
 * one into a Payment.
 */
#include "tools/local_world/scripts/progression/DeckOpenPrices.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/Payment.h"

#include <algorithm>

#include <iterator>
#include <string>

namespace localworld {

namespace {

constexpr int32_t kLeafPriceFlag = 1 << 24;
constexpr int32_t kAmountMask = 0xFFFFFF;
constexpr int32_t kWords[] = {500, 1000, kLeafPriceFlag | 20, kLeafPriceFlag | 30};
// The slot count from which each further slot has its own price.
constexpr int64_t kFirstPricedCount = 4;

} // namespace

void DeckOpenPrices::AddTo(testsupport::XmlReply* reply)
{
    for (size_t i = 0; i < std::size(kWords); ++i)
        reply->Int("nDeckOpenPrice" + std::to_string(i + 1), kWords[i]);
}

bool DeckOpenPrices::Next(int64_t open, Payment* price)
{
    if (open < 0 || open >= kMaximumSlots)
        return false;
    const int64_t last = static_cast<int64_t>(std::size(kWords)) - 1;
    // With 2 slots open the index -2 is raised to 0, for 500 blue; with 5 open it is 1, for 1000
    // blue.
    const int32_t word = kWords[std::clamp<int64_t>(open - kFirstPricedCount, 0, last)];
    *price = Payment();
    ((word & kLeafPriceFlag) != 0 ? price->leaf : price->blue) = word & kAmountMask;
    return true;
}

} // namespace localworld
