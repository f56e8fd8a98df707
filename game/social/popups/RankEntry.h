#pragma once
// One row of a friend ranking: the ranked user (the social network's record, not owned),
// the 1-based position after sorting and the score.

#include <cstdint>

struct SocialUser;

struct RankEntry {
    SocialUser* user = nullptr;
    int32_t rank = 0;
    int32_t score = 0;
};
