#pragma once
// One of the five invite-reward rows of GameDataTable.

#include <cstdint>

struct InviteRewardRow {
    uint16_t invitesNeeded = 0;
    // 2 = a pet.
    uint8_t rewardKind = 0;
    int32_t rewardValue = 0;
};
