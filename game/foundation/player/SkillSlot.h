#pragma once
// One skill of the player (indexes 0-10).

#include <cstdint>

struct SkillSlot {
    uint8_t owned = 0;
    uint8_t skillIndex = 0;
    int8_t deckPosition = 0; // -1 when not in the deck
    uint8_t spare = 0;
    int32_t level = 0;
    // Set when the skill was just won as a stage reward.
    uint8_t isNew = 0;
    int32_t count = 0;
};
