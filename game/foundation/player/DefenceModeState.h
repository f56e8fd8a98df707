#pragma once
// The defence stage the social hub's ranking chose: its stamina cost, world (above 100 for a
// valid defence stage) and stage, the wall-clock time the choice runs out, and the banner
// handle (-1 for none) that lets a new refusal banner replace the previous one.

#include <cstdint>

struct DefenceModeState {
    static constexpr int32_t kFirstValidWorld = 101;

    int32_t soulCost = 0;
    int32_t world = 0;
    int32_t stage = 0;
    double deadline = 0.0;
    int32_t bannerHandle = -1;
};
