#pragma once
// A rectangle cut from one sheet, with the point placed at a layer's position.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"

#include <cstdint>
#include <string>

struct VtSpriteNImage;

struct VtSpriteNSymbol {
    int32_t index = 0;
    int32_t type = 0;
    std::string name;
    // Sheet-pixel corners in the vertex order of a layer.
    VtPoint texturePoints[6];
    VtSpriteNImage* image = nullptr;
    int32_t imageIndex = 0;
    VtRect sourceRect;
    VtPoint hotSpot;
    bool additive = false;

    // Texture points from the source rectangle.
    void BuildTexturePoints()
    {
        const double x = sourceRect.x, y = sourceRect.y, w = sourceRect.width, h = sourceRect.height;
        texturePoints[0] = VtPoint::Make(x, y);
        texturePoints[1] = VtPoint::Make(x, y + h);
        texturePoints[2] = VtPoint::Make(x + w, y);
        texturePoints[3] = VtPoint::Make(x, y + h);
        texturePoints[4] = VtPoint::Make(x + w, y + h);
        texturePoints[5] = VtPoint::Make(x + w, y);
    }
};
