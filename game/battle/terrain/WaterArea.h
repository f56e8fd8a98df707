#pragma once
// A water area of the terrain: the map record's rectangle, which decides what is in water,
// and the mesh of its surface over the ground it covers.

#include "game/battle/terrain/TerrainMesh.h"

#include <cstdint>

struct WaterArea {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    TerrainMesh mesh;
};
