/*
 * Converts between a list's offset and its knob's share of the track; Fraction and OffsetAt both
 * build on Range, so within it each undoes the other.
 */
#include "game/foundation/ui/ScrollBar.h"

#include <algorithm>

namespace {

double Clamp01(double value)
{
    // NaN (a caller's 0 / 0) counts as the top.
    return value > 0.0 ? std::min(value, 1.0) : 0.0;
}

} // namespace

double ScrollBar::Range(double contentLength, double viewLength)
{
    return std::max(0.0, contentLength - viewLength);
}

double ScrollBar::Fraction(double offset, double contentLength, double viewLength)
{
    const double range = Range(contentLength, viewLength);
    // Content 1000 in a view of 400 has range 600, so offset 150 gives 0.25; the test prevents a
    // division by 0.
    return range > 0.0 ? Clamp01(offset / range) : 0.0;
}

double ScrollBar::OffsetAt(double fraction, double contentLength, double viewLength)
{
    return Range(contentLength, viewLength) * Clamp01(fraction);
}
