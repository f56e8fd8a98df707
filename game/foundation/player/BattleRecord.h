#pragma once
// The battle being played and its outcome.

#include <cstdint>

struct BattleRecord {
    int32_t world = 0;
    int32_t stage = 0;
    // The hero's experience gained.
    int32_t exp = 0;
    // The pet's experience gained.
    int32_t secondGain = 0;
    // The play time in seconds, set at the battle's end.
    double endTime = 0.0;
    // 1 cleared, 0 lost.
    uint8_t resultCode = 0;
    // The defended object's hit points (defence battles).
    int32_t defenceMaxHp = 0;
    int32_t defenceHp = 0;
};
