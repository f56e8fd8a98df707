#pragma once
// One co-op attack as the game server reports it in the attack list: the game the player
// may join, or whose reward the player may collect.

#include <cstdint>
#include <string>

struct SNGAttackData {
    // 0 running, 1 finished (a reward to collect), -1 neither.
    static constexpr int kRunning = 0;
    static constexpr int kFinished = 1;
    static constexpr int kNoParticipants = -1;

    int32_t gameIndex = 0;
    int32_t world = 0;
    // 0-19 normal, 20-39 hard, 40 and more chaos.
    int32_t stage = 0;
    int32_t ownerSeq = 0;
    std::string ownerName;
    // Compared with the social records' id text.
    std::string ownerId;
    int32_t exp = 0;
    int32_t hpMax = 0;
    int32_t hpIs = 0;
    int32_t complete = 0;
    // Seconds left when the reply was read.
    int32_t remainTime = 0;
    // The soul a player spends to join.
    int32_t needSoul = 0;
    int32_t joinMax = 0;
    int32_t joinIs = 0;
};
