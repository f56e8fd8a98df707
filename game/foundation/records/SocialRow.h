#pragma once
// One row of a social hub list: a friend, the player's own row, a header, a placeholder or
// an "all" row. The hub (or the manager's ranking cache) owns rows; a row never owns its user.

#include "engine/platform/system/VtRect.h"

#include <cstdint>

struct SocialUser;

struct SocialRow {
    static constexpr int kLongestPostMessage = 255;

    // Set by the page drawing each frame: the row lies inside the list clip.
    bool visible = false;
    // Null for header, placeholder and "all" rows.
    SocialUser* user = nullptr;
    bool buttonA = false;
    bool buttonB = false;
    // Hit rectangles of the two buttons, set while drawing.
    VtRect buttonARect;
    VtRect buttonBRect;
    // The position shown; 0 for none.
    int32_t rank = 0;
    int64_t postIdx = 0;
    // Wall-clock seconds until which the friend cannot support again.
    int64_t supportUntil = 0;
    bool vsHeader = false;
    int32_t vsState = 0;
    int32_t vsWin = 0;
    int32_t vsLose = 0;
    bool vsResult = false;
    uint8_t postType = 0;
    char postMessage[kLongestPostMessage + 1] = {};
    int32_t defenceGrade = 0;
    int32_t defenceLevel = 0;
    int32_t defenceScore = 0;
    int32_t attackBonus = 0;
    int32_t magicBonus = 0;
    uint8_t clearCount = 0;
    // 1 to 4 a crown, anything else none.
    int32_t crownIcon = 0;
};
