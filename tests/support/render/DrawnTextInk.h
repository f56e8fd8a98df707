#pragma once
// Where a system-font text's letters stand on the screen: the text drawn again, as the platform
// drew it into its texture, and each inked texel of the part of the texture a draw took placed
// where that draw put it. Texts drawn once are kept, so a frame read again costs no drawing.

#include "engine/platform/system/VtPoint.h"
#include "tests/support/render/GlDrawTap.h"

#include <vector>

class VtSystemFontUnit;

namespace testsupport {

class DrawnTextInk {
  public:
    // The inked points in logical points; `pixelsPerPoint` turns the draw's surface pixels into points.
    static std::vector<VtPoint> Points(const VtSystemFontUnit& unit, const TexturedDraw& draw, double pixelsPerPointX,
                                       double pixelsPerPointY);
};

} // namespace testsupport
