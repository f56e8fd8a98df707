#pragma once
// One owned army unit in an automatic pass; the saved slots are what it wore before the pass.

#include <cstdint>

struct ArmyEntry {
    int32_t level = 0;
    int32_t armyId = 0;
    // -1 for an empty slot.
    int32_t savedSlot5Seq = -1;
    int32_t savedSlot6Seq = -1;
};
