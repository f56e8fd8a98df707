#pragma once
// One participant's entry in a co-op reward's ranking.

#include <cstdint>
#include <string>

struct SNGResultRecord {
    int32_t seq = 0;
    std::string nickname;
    // Compared with the social records' id text.
    std::string email;
    int32_t exp = 0;
    // Percent.
    int32_t rate = 0;
};
