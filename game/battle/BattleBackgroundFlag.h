#pragma once
// Set when the application enters the background; the battle pauses itself and clears it.

#include <atomic>
#include <cstdint>

extern std::atomic<uint8_t> BattleBackgroundFlag;
