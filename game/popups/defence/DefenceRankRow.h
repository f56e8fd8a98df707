#pragma once
// One row of the social hub's defence ranking list: the ranked player and their figures.
// The hub owns the rows; the detail card only points at one.

#include <cstdint>

struct SocialUser;

struct DefenceRankRow {
    SocialUser* user = nullptr; // not owned
    int32_t gameLevel = 0;
    int32_t score = 0;
    int32_t attackBonus = 0;
    int32_t magicBonus = 0;
    uint8_t clearCount = 0;
    // 1 to 4 a crown, anything else none.
    int32_t crownIcon = 0;
};
