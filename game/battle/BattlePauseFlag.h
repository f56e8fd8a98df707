#pragma once
// Set while the battle has paused itself; the music restarts on return only when clear.

#include <atomic>
#include <cstdint>

extern std::atomic<uint8_t> BattlePauseFlag;
