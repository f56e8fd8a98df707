#pragma once
// One package of the limited sale offer, as the player's 32-byte sale-offer records hold
// it; the offer is the first two records.

#include <cstdint>

struct SaleOffer {
    static constexpr int kEntries = 2;

    int32_t idx = 0;
    int32_t leaf = 0;
    int32_t bonusLeaf = 0;
    int32_t bonusBlue = 0;
    // The whole price (integer-price build) and the price in cents.
    int32_t goodsPrice = 0;
    int32_t goodsPriceCents = 0;
    int32_t unused[2] = {};
};

static_assert(sizeof(SaleOffer) == 32, "a sale-offer record is 32 bytes");
