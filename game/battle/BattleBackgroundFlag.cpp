/*
 * Defines the one program-wide atomic flag, which starts clear at 0.
 */
#include "game/battle/BattleBackgroundFlag.h"

std::atomic<uint8_t> BattleBackgroundFlag{0};
