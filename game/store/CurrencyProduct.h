#pragma once
// One product of the currency shop's list, as the product-list reply gives it.

#include <cstdint>
#include <string>

struct CurrencyProduct {
    int32_t idx = 0;
    // 0 leaf, 1 blue, 2 soul.
    int32_t salesType = 0;
    uint8_t itemType = 0;
    // Cents for a store-paid product, leaf for a leaf-paid one.
    int32_t price = 0;
    int32_t won = 0;
    int32_t basic = 0;
    int32_t bonus = 0;
    int32_t bonusPercent = 0;
    // Set when the row was last drawn with its centre inside the list area.
    bool rowVisible = false;
    double rowRect[4] = {0.0, 0.0, 0.0, 0.0};
    std::string eventText;
    bool storePaid = false;
};
