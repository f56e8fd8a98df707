#pragma once
// The player's soul and maximum soul when the last battle was paid for; the hero level-up
// notice shows how they changed since. Frame thread only.

#include <cstdint>

extern int32_t BattleStartSoul;
extern int32_t BattleStartMaxSoul;
