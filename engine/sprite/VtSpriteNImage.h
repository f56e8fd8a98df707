#pragma once
// One sheet of a sprite data set: the name it was found under, its size and the texture
// the draws use. Binary sets hold the sheet through the PNG cache; text sets take the
// texture straight from the renderer's texture cache (no PNG object).

#include <cstdint>
#include <string>

class PNGObject;
class VtGraphicTexture2D;

struct VtSpriteNImage {
    std::string path;
    int32_t width = 0;
    int32_t height = 0;
    VtGraphicTexture2D* texture = nullptr;
    PNGObject* pngObject = nullptr;
};
