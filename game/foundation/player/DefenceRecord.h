#pragma once
// The defence stage the social hub chose: its stamina cost, world (above 100 for a valid
// defence stage) and level, and the banner handle (-1 for none) that lets a new refusal
// banner replace the previous one.

#include <cstdint>

struct DefenceRecord {
    static constexpr int32_t kFirstValidWorld = 101;

    int32_t cost = 0;
    int32_t world = 0;
    int32_t level = 0;
    int32_t bannerHandle = -1;
    // Wall-clock seconds when the chosen defence stage's week ends.
    double deadline = 0.0;
};
