/*
 * Defines the single shared atomic flag; it is 0 at start.
 */
#include "game/battle/BattlePauseFlag.h"

std::atomic<uint8_t> BattlePauseFlag{0};
