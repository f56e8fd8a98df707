#pragma once
// One step of the returning-friend reward table, as the player's 8-byte rest-event records
// hold it: the reward amount, its kind (0 or 1) and the returned friends it needs.

#include <cstdint>

struct RestEventRecord {
    int32_t restCount = 0;
    int16_t restType = 0;
    int16_t restInviteCount = 0;
};

static_assert(sizeof(RestEventRecord) == 8, "a rest-event record is 8 bytes");
