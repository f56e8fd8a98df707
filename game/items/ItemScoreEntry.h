#pragma once
// One owned item's score for its equipment slot.

#include <cstdint>

struct ItemScoreEntry {
    int32_t requiredLevel = 0;
    int32_t seq = 0;
    int32_t base = 0;
    int32_t bonus = 0;
    // base + bonus; the lists are ordered by it.
    int32_t total = 0;
};
