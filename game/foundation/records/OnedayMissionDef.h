#pragma once
// One daily-mission definition of "/bin/odmi.bin".

#include <cstdint>

struct OnedayMissionDef {
    int16_t id = 0;
    int32_t kind = 0;
    // -1 in a progress report matches any.
    int16_t subKind = 0;
    int16_t stored = 0;
    int32_t rewardType = 0;
    int32_t rewardValue = 0;
    int32_t goal = 0;
};
