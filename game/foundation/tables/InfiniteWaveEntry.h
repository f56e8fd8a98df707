#pragma once
// One wave entry of the infinite mode.

#include <cstdint>

struct InfiniteWaveEntry {
    int32_t a = 0;
    int32_t c = 0;
    float b = 0;
    int32_t values[12] = {};
};
