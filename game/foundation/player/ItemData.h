#pragma once
// One owned item, copied by value between the inventory, pending lists, saves, shop, drops
// and rewards. ItemPropertyManager::GetIemProperty builds it from its property.

#include <cstdint>

class ItemData {
  public:
    static constexpr int kStatSlots = 16;
    // Kinds 0-4 are worn by the hero, 5 and 6 by army units.
    static constexpr int kHeroKinds = 5;
    static constexpr int kLastHeroKind = 4;
    static constexpr int kFirstArmyKind = 5;
    static constexpr int kLastArmyKind = 6;

    // The server's item number; -1 for an item rolled on the device.
    int32_t databaseSequenceNumber = 0;
    uint8_t newFlag = 0;
    uint8_t equippedFlag = 0;
    // Hero type wearing the item, -1 when nobody does.
    int32_t wornBy = 0;
    int8_t bagNumber = 0;
    int16_t bagSlot = 0;
    int32_t kind = 0;
    // 1-3; 0 = none.
    int32_t grade = 0;
    int16_t itemIndex = 0;
    int32_t upgradeCount = 0;
    int32_t upgradeLimit = 0;
    int32_t upgradeValue = 0;
    int16_t costumeSymbol = 0;
    int16_t value4 = 0;
    int16_t itemLevel = 0;
    int32_t value7 = 0;
    int32_t baseValue = 0;
    // 0 none, 1 or 2.
    uint8_t option1Type = 0;
    // 0 none, 3 or 4.
    uint8_t option2Type = 0;
    int16_t option1Value = 0;
    int16_t option2Value = 0;
    char name[64] = {};
    int32_t groupMask = 0;
    int16_t statSlots[kStatSlots] = {};

    // The symbol of the hero's shots while the item is in the hero's first equipment slot.
    int16_t GetShotSymbol() const { return value4; }
    // Per mille added to every hero skill while the hero wears the item.
    int16_t GetSkillBonus() const { return statSlots[kSkillBonusSlot]; }
    // Per mille cut from the hero skills' cooldowns while the hero wears the item.
    int16_t GetCooldownCut() const { return statSlots[kCooldownCutSlot]; }

  private:
    static constexpr int kSkillBonusSlot = 11;
    static constexpr int kCooldownCutSlot = 12;
};
