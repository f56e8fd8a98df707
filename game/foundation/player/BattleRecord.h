#pragma once
// The battle being played and its outcome.

#include <cstdint>

struct BattleRecord {
    int32_t world = 0;
    int32_t stage = 0;
    int32_t exp = 0;
    int32_t secondGain = 0;
    double endTime = 0.0;
    uint8_t resultCode = 0;
};
