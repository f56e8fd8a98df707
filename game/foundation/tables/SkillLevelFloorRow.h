#pragma once
// One row of the skill-level floor table: the minimum skill levels granted once a stage
// (a bit of a world's clear mask) has been cleared.

#include <cstdint>

struct SkillLevelFloorRow {
    static constexpr int kSkillSlots = 11;

    uint8_t world = 0;
    uint8_t stageBit = 0;
    uint16_t minimumLevels[kSkillSlots] = {};
};
