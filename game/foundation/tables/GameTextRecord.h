#pragma once
// A game text held by GameDataTable (the pet names and descriptions).

#include <cstdint>

struct GameTextRecord {
    int32_t id = 0;
    char name[32] = {};
    char text[512] = {};
};
