#pragma once
// One row of the item upgrade table: what the attempt to reach `targetLevel` costs and gives.

#include <cstdint>

struct ItemUpgradeRow {
    int32_t targetLevel = 0;
    // Per mille.
    int32_t successRate = 0;
    int32_t blueBase = 0;
    // The stored word's low byte as a signed value: a stored 200 reads as -56.
    int32_t leafBase = 0;
    int32_t bonusBase = 0;
};
