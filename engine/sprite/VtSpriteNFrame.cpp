/*
 * Computes a frame's bounding rectangle in one pass over its layers' vertices.
 */
#include "engine/sprite/VtSpriteNFrame.h"

#include <algorithm>

void VtSpriteNFrame::ComputeBounds()
{
    if (layers.empty())
        return;
    bool first = true;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const VtSpriteNLayer& layer : layers) {
        for (const VtPoint& p : layer.vertices) {
            // The first vertex seeds all four limits. Starting from zero would pull in the origin:
            // x values 5 to 9 must give a width of 4, not 9.
            if (first) {
                minX = maxX = p.x;
                minY = maxY = p.y;
                first = false;
                continue;
            }
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    bounds = VtRect::Make(minX, minY, maxX - minX, maxY - minY);
}
