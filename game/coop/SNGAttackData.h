#pragma once
// One co-op attack of the attack list: the game the player may join.

#include <cstdint>

struct SNGAttackData {
    int32_t gameIndex = -1;
    int32_t world = -1;
    int32_t stage = -1;
    // The user sequence number of the player who owns the game.
    int32_t ownerSeq = 0;
    // The soul a player spends to join.
    int32_t needSoul = 0;
};
