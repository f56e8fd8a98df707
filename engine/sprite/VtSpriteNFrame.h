#pragma once
// A frame: placed symbols drawn in layer order, with the bounds of all their vertices.

#include "engine/platform/system/VtRect.h"
#include "engine/sprite/VtSpriteNLayer.h"

#include <string>
#include <vector>

struct VtSpriteNFrame {
    std::string name;
    std::vector<VtSpriteNLayer> layers;
    VtRect bounds;

    // Min and max over every layer's vertices (empty layers count at the origin); a frame
    // without layers keeps (0, 0, 0, 0).
    void ComputeBounds();
};
