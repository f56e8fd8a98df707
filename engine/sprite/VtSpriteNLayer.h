#pragma once
// One placed symbol of a frame; a layer without a symbol is never drawn.

#include "engine/platform/system/VtPoint.h"

#include <cstdint>

struct VtSpriteNSymbol;

struct VtSpriteNLayer {
    VtSpriteNSymbol* symbol = nullptr;
    VtPoint position;
    // Two triangles, built by BuildQuad.
    VtPoint vertices[6];
    int32_t rotation = 0;
    float scale = 1.0f;
    int32_t useFlag = 0;
    int32_t flipLeftRight = 0;
    int32_t flipTopBottom = 0;
    // 0 a fixed symbol; otherwise the symbol comes from the costume link.
    int32_t layerKind = 0;
    int32_t partIndex = 0;
    int32_t typeIndex = 0;
    int32_t slotIndex = 0;
    float alpha = 1.0f;
};
