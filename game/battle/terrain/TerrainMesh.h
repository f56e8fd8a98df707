#pragma once
// A textured triangle list in world pixels: three vertices per triangle, texture
// coordinates in texture pixels.

#include "engine/platform/system/VtPoint.h"

#include <vector>

struct TerrainMesh {
    std::vector<VtPoint> positions;
    std::vector<VtPoint> texCoords;

    int GetVertexCount() const { return static_cast<int>(positions.size()); }
    void Clear()
    {
        positions.clear();
        texCoords.clear();
    }
    void Add(double x, double y, double u, double v)
    {
        positions.push_back(VtPoint{x, y});
        texCoords.push_back(VtPoint{u, v});
    }
};
