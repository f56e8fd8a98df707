#pragma once
// Cleared stages of one world: bit n set when stage n was cleared.

#include <cstdint>

struct WorldClearMask {
    uint8_t world = 0;
    uint64_t mask = 0;
};
