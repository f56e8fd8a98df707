#pragma once
// One slot of the touch table; positions in logical units.

#include "engine/platform/system/VtPoint.h"

#include <cstdint>

enum VtTouchState {
    VtTouchState_Free = 0,
    VtTouchState_Began = 1,
    VtTouchState_Moved = 2,
    VtTouchState_Ended = 3,
    VtTouchState_Cancelled = 4,
    // As a search filter only: began or moved.
    VtTouchState_Active = 5,
};

struct VtTouchInfo {
    int32_t state = VtTouchState_Free;
    VtPoint start;
    // The current position before the last move.
    VtPoint previous;
    VtPoint current;
    // Times of the change before the latest one and of the latest one (VtTimer::GetCurrentTime).
    double previousTime = 0.0;
    double lastTime = 0.0;
    // Set when the touch ended or was cancelled; the next dispatch clears it and frees the slot.
    uint8_t released = 0;
};
