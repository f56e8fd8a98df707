#pragma once
// The event-goods offer of the player-data reply, as the player's 64-byte record holds it:
// two packages, then unused bytes.

#include <cstdint>

struct EventGoods {
    static constexpr int kEntries = 2;
    // Bought with leaf; any other type is bought in the store.
    static constexpr int32_t kLeafType = 1;

    struct Offer {
        int32_t type = 0;
        int32_t idx = 0;
        int32_t bonusLeaf = 0;
        // The whole price (integer-price build), and the price: cents in the store, the
        // leaf cost for the leaf type.
        int32_t goodsPrice = 0;
        int32_t goodsPriceCents = 0;
        int32_t leafCount = 0;
    };

    Offer offers[kEntries];
    int32_t unused[4] = {};
};

static_assert(sizeof(EventGoods) == 64, "the event-goods record is 64 bytes");
