#pragma once
// An upgrade offer for one owned item, copied by value to the upgrade popup.

#include <cstdint>

struct ItemUpgradeInfo {
    int32_t itemSequenceNumber = 0;
    uint8_t currentLevel = 0;
    uint8_t maximumLevel = 0;
    // Per mille.
    int16_t successRate = 0;
    int16_t nextBonus = 0;
    int32_t bluePrice = 0;
    int32_t leafPrice = 0;
};
