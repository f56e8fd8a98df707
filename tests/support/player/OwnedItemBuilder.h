#pragma once
// Owned items and army units for the scoring and automatic equip and sell tests, on top of
// PlayerStateBuilder. An item has a kind and a number, the four stat entries the scores read
// (main stat, main bonus, option values A and B, put into the stat slots of its kind), an
// upgrade value, a required level, an army class mask and, when worn, its wearer's
// character id (30 the hero, 0-11 an army unit), whose record then holds it in that slot.

#include <cstdint>

namespace testsupport {

struct OwnedItem {
    int kind = 0;
    int32_t seq = 0;
    int16_t mainStat = 0;
    int16_t mainBonus = 0;
    int16_t optionA = 0;
    int16_t optionB = 0;
    int32_t upgradeValue = 0;
    int16_t requiredLevel = 1;
    int32_t classMask = 0;
    int32_t wornBy = -1;

    static OwnedItem Of(int kind, int32_t seq);
    OwnedItem Stats(int16_t main, int16_t bonus, int16_t a, int16_t b) const;
    OwnedItem Upgrade(int32_t value) const;
    OwnedItem Level(int16_t level) const;
    OwnedItem Classes(int32_t mask) const;
    OwnedItem WornBy(int32_t characterId) const;
};

class OwnedItemBuilder {
  public:
    // Adds the item to the inventory (after the items of its required level and below).
    OwnedItemBuilder& Add(const OwnedItem& item);
    // An owned army unit of that level.
    OwnedItemBuilder& Army(int id, int32_t level);
    // The player's level (value cell 0).
    OwnedItemBuilder& PlayerLevel(int32_t level);
};

} // namespace testsupport
