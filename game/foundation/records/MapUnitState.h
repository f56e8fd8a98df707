#pragma once
// What the battle map reads of the unit attached to one of its objects: where the unit
// stands, its height and its hit points.

#include "engine/platform/system/VtPoint.h"

#include <cstdint>

struct MapUnitState {
    VtPoint position;
    float height = 0.0f;
    int32_t hp = 0;
    // Never below 1.
    int32_t maxHp = 1;
};
