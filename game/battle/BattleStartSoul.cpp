/*
 * Defines two plain integers without any locking, both starting at 0.
 */
#include "game/battle/BattleStartSoul.h"

int32_t BattleStartSoul = 0;
int32_t BattleStartMaxSoul = 0;
