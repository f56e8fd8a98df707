#pragma once
// One pet of the player.

#include <cstdint>

struct PetRecord {
    uint8_t selected = 0;
    uint8_t spare = 0;
    int16_t dataTableId = 0; // pet type * 5 + pet level + 44
    uint8_t petType = 0;
    uint8_t petLevel = 0;
    uint8_t characterIndex = 0;
    uint8_t spare2 = 0;
    int32_t totalExp = 0;
};
