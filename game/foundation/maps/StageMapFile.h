#pragma once
// What one map file holds, as the map reader hands it over: the header, the records in
// file order and the thinned ground line. Reading one touches no stage being played.

#include "game/foundation/maps/GroundPoint.h"
#include "game/foundation/maps/MapObject.h"

#include <cstdint>
#include <string>
#include <vector>

struct StageMapFile {
    std::string title;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<MapObject> objects;
    // Left to right only when the file lists its ground pieces so.
    std::vector<GroundPoint> groundPoints;
};
