#pragma once
// One command of the battle interface for the battle scene: 0 the hero walks (param 2
// right, 1 left, 0 stop), 7 quit to the lobby, 8 retry.

#include <cstdint>

struct HudCommand {
    static constexpr int32_t kMove = 0;
    static constexpr int32_t kQuit = 7;
    static constexpr int32_t kRetry = 8;

    int32_t type = 0;
    int32_t param = 0;
    int32_t x = 0;
    int32_t y = 0;
};
