#pragma once
// One cell of the daily-mission board (index 0-8: column index mod 3, row index / 3).

#include <cstdint>

struct OnedayMissionDef;

struct OnedayMissionSlot {
    static constexpr int32_t kInProgress = 0;
    static constexpr int32_t kCompleted = 1;
    static constexpr int32_t kReceived = 2;

    int32_t state = kInProgress;
    int32_t missionId = -1;
    int32_t progress = 0;
    // Not owned; null for an empty cell.
    const OnedayMissionDef* definition = nullptr;
};
