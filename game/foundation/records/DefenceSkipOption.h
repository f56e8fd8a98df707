#pragma once
// One purchasable defence-mode step skip: the step it jumps to and its prices. A leaf
// price of 0 means the skip is paid in blue.

#include <cstdint>

struct DefenceSkipOption {
    static constexpr int kCount = 5;

    bool enabled = false;
    int32_t step = 0;
    int32_t bluePrice = 0;
    int32_t leafPrice = 0;
};
