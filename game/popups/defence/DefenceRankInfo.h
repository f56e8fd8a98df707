#pragma once
// The defence-mode ranking board's data as the social hub hands it over: this week's or
// last week's board, the player's standing, the notice line and the nine reward rows.

#include <cstdint>

struct DefenceRankInfo {
    static constexpr int kRows = 9;
    static constexpr int kLongestNotice = 511;
    static constexpr int kLongestNickname = 40;

    // One bracket of the reward table; `grade` is the bracket's highest rank.
    struct Row {
        int32_t unused = 0;
        int32_t grade = 0;
        int32_t pet = 0;
        int32_t petLevel = 0;
        int32_t leaf = 0;
        int32_t blue = 0;
        int32_t soul = 0;
        char nickname[kLongestNickname + 1] = {};
    };

    // Last week's board (reward-last-week reply) or this week's.
    bool lastWeek = false;
    int32_t participants = 0;
    int32_t rank = 0;
    int32_t grade = 0;
    int32_t previousRank = 0;
    int32_t previousGrade = 0;
    char notice[kLongestNotice + 1] = {};
    Row rows[kRows];
};
