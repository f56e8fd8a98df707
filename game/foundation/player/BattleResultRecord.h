#pragma once
// One finished battle waiting for the next save upload.

#include <cstdint>

struct BattleResultRecord {
    uint8_t resultCode = 0;
    uint8_t world = 0;
    uint8_t stage = 0;
    uint8_t stars = 0;
    int32_t expGained = 0;
    int32_t blueGained = 0;
    int32_t playTime = 0;
    int32_t stageScore = 0;
    int32_t attackScore = 0;
    int32_t skillScore = 0;
    int32_t timeScore = 0;
};
