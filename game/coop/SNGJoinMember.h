#pragma once
// One participant of a co-op attack as the join list reports it.

#include <cstdint>
#include <string>

struct SNGJoinMember {
    int32_t seq = 0;
    int32_t exp = 0;
    // Percent of the boss's maximum HP that the participant's damage took.
    int32_t share = 0;
    std::string nickname;
    // Empty when the reply had none.
    std::string profileUrl;
};
