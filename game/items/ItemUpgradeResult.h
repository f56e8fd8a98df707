#pragma once
// The outcome of one upgrade attempt, copied by value to the upgrade result popup.

#include <cstdint>

struct ItemUpgradeResult {
    int32_t itemSequenceNumber = 0;
    // 0 success, anything else failure.
    uint8_t result = 0;
    uint8_t levelAfter = 0;
    uint8_t maximumLevel = 0;
    int16_t bonusBefore = 0;
    int16_t bonusAfter = 0;
    int16_t nextSuccessRate = 0;
    int32_t nextBluePrice = 0;
    int32_t nextLeafPrice = 0;
};
