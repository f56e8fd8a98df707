#pragma once
// One tab of the social hub; its kind is the page it opens.

#include "engine/platform/system/VtRect.h"

struct SocialTab {
    bool pressed = false;
    VtRect rect;
    int kind = 0;
};
