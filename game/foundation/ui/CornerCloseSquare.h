#pragma once
// The close square in the screen's top-left corner of the full-screen lists and shops: a
// touch strictly inside the 60-pixel square closes them.

#include "engine/platform/system/VtRect.h"

class CornerCloseSquare {
  public:
    static constexpr double kSize = 60.0;

    static bool Contains(const VtPoint& at)
    {
        return VtRect::IsPointStrictlyInside(VtRect::Make(0, 0, kSize, kSize), at);
    }
};
