#pragma once
// A part broken off a base: its unit flies for 1.5 s, fades for 1 s and is deleted; dust
// rises where it broke off.

#include "engine/platform/system/VtPoint.h"
#include "game/units/UnitBox2dObject.h"

#include <memory>

struct TerrainDebris {
    bool fromPlayerBase = false;
    std::unique_ptr<UnitBox2dObject> unit;
    // Pixels.
    VtPoint origin;
    // Game time.
    double created = 0.0;
};
