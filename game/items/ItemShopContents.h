#pragma once
// One entry of the item shop, copied whole and passed by value as twelve 32-bit words.

#include <cstdint>

struct ItemShopContents {
    int32_t shopSequenceNumber = 0;
    // 0-4 the hero's equipment kinds, 5 and 6 the army's.
    int32_t itemKind = 0;
    // Index within the kind, in the low half of the word.
    int32_t itemIndex = 0;
    int32_t armyBluePrice = 0;
    int32_t bluePrice = 0;
    int32_t reserved = 0;
    int32_t armyLeafPrice = 0;
    // Percent taken off the leaf price.
    int32_t secondDiscount = 0;
    int32_t leafPrice = 0;
    int32_t rerollBluePrice = 0;
    int32_t rerollLeafPrice = 0;
    // Byte 0: badge flag; byte 1: percent taken off the blue and army prices.
    int32_t badgeAndDiscount = 0;
};
