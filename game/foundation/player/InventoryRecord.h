#pragma once
// One bag page; the third word is the page's capacity.

#include <cstdint>

struct InventoryRecord {
    int32_t first = 0;
    int32_t second = 0;
    int32_t capacity = 0;
};
