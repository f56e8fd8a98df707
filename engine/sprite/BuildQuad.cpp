/*
 * Works out the four corners of a layer's symbol relative to its hot spot, transforms them, and
 * writes them out as six triangle vertices. The order of steps matters: flips, rotation and scale
 * all act around the hot spot because the position is added last.
 */
#include "engine/sprite/BuildQuad.h"

#include "engine/sprite/VtSpriteNLayer.h"
#include "engine/sprite/VtSpriteNSymbol.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

void BuildQuad(VtSpriteNLayer& layer)
{
    const VtSpriteNSymbol* symbol = layer.symbol;
    if (!symbol)
        return;
    const double w = symbol->sourceRect.width;
    const double h = symbol->sourceRect.height;
    // Top-left, top-right, bottom-left, bottom-right.
    double x[4] = {0.0, w, 0.0, w};
    double y[4] = {0.0, 0.0, h, h};
    for (int i = 0; i < 4; ++i) {
        if (symbol->hotSpot.x != 0.0)
            x[i] -= symbol->hotSpot.x;
        if (symbol->hotSpot.y != 0.0)
            y[i] -= symbol->hotSpot.y;
        // Mirrors around the hot spot: width 10 with hot spot 3 has edges at -3 and 7, which
        // become 3 and -7.
        if (layer.flipLeftRight)
            x[i] = -x[i];
        if (layer.flipTopBottom)
            y[i] = -y[i];
    }
    if (layer.rotation % 360 != 0) {
        const double radians = layer.rotation * kPi / 180.0;
        const double s = std::sin(radians);
        const double c = std::cos(radians);
        for (int i = 0; i < 4; ++i) {
            // Held apart because the next line still needs the old x. At 90 degrees (10, 0)
            // becomes (0, 10).
            const double rx = x[i] * c - y[i] * s;
            y[i] = x[i] * s + y[i] * c;
            x[i] = rx;
        }
    }
    const double scale = layer.scale;
    for (int i = 0; i < 4; ++i) {
        if (scale != 1.0) {
            x[i] *= scale;
            y[i] *= scale;
        }
        x[i] += layer.position.x;
        y[i] += layer.position.y;
    }
    // Both triangles share the top-right to bottom-left edge. VtSpriteN draws these vertices with
    // the symbol's texture points, so the two orders must match.
    static const int kCornerOfVertex[6] = {0, 2, 1, 2, 3, 1};
    for (int v = 0; v < 6; ++v)
        layer.vertices[v] = VtPoint::Make(x[kCornerOfVertex[v]], y[kCornerOfVertex[v]]);
}
