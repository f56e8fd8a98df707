#pragma once
// Last week's friend-battle reward as the social hub hands it over: the three reward
// tiers (games needed, currency 0 leaf / 1 blue / 2 soul, amount) and last week's games.

#include <cstdint>

struct BattleRewardRecord {
    static constexpr int kTiers = 3;

    bool set = false;
    int32_t play[kTiers] = {};
    int32_t type[kTiers] = {};
    int32_t amount[kTiers] = {};
    // Wins plus losses.
    int32_t games = 0;
    int32_t lastWins = 0;
    int32_t lastLosses = 0;
};
