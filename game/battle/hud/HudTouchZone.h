#pragma once
// A screen rectangle of the battle interface and the command a touch on it posts.

#include "engine/platform/system/VtRect.h"

#include <cstdint>

struct HudTouchZone {
    // Zone types: a move zone posts its command; the pause button posts nothing.
    static constexpr int32_t kMoveZone = 0;
    static constexpr int32_t kPauseZone = 4;

    VtRect rect;
    int32_t type = 0;
    int32_t param = 0;
    int32_t x = 0;
    int32_t y = 0;

    // Strictly inside: the edges do not count.
    bool Contains(const VtPoint& point) const { return VtRect::IsPointStrictlyInside(rect, point); }
};
