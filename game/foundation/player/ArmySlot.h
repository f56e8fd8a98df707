#pragma once
// One army unit of the player (indexes 0-11).

#include <cstdint>

struct ArmySlot {
    uint8_t owned = 0;
    uint8_t unitIndex = 0;
    int8_t deckPosition = 0; // -1 when not in the deck
    // Set when the unit was just won as a stage reward; cleared once the reward is settled.
    uint8_t isNew = 0;
    int32_t equipWeapon = 0; // -1 none
    int32_t equipHat = 0;    // -1 none
    int32_t level = 0;
    int32_t awakeLevel = 0;
};
