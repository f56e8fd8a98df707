#pragma once
// One item reward of the result screen that the player keeps (choice 1) or sells (0); the
// item is the player data's.

#include <cstdint>

class ItemData;

struct ResultRewardEntry {
    int8_t choice = 0;
    ItemData* item = nullptr;
    int delay = 0;
};
