#pragma once
// One cell of the equipment tab strip: its rectangle in the strip's frame, its graphic (the
// next animation is the raised look) and the tab it chooses.

#include "engine/platform/system/VtRect.h"

#include <cstdint>

struct TabCell {
    VtRect rect;
    int32_t animation = 0;
    int32_t tab = 0;
};
