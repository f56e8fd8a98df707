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

    bool HasBadge() const { return (badgeAndDiscount & 0xFF) != 0; }
    int GetFirstDiscount() const { return (badgeAndDiscount >> 8) & 0xFF; }
    void SetBadgeAndDiscount(uint8_t badge, uint8_t firstDiscount) { badgeAndDiscount = badge | firstDiscount << 8; }

    // The price charged with `discount` percent off: single precision, truncated toward zero
    // (100 at 41 % costs 58, where integer arithmetic would give 59). Discounts come from a
    // downloaded file: a result beyond the int32 range is held at its end.
    static int32_t DiscountedPrice(int32_t price, int32_t discount);

    // What a purchase at that grade (1 or 2; army entries always 1) is charged, discount
    // taken off, and in which currency: army entries in blue when they have an army blue
    // price, else in leaf; hero entries in blue at grade 1 and in leaf at grade 2.
    int32_t GetChargedPrice(int purchaseGrade, bool* blue) const;
};
