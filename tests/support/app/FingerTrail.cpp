/*
 * Remembers the finger's last point, so a touch begun at (10, 20) and moved to (15, 20) reports
 * (10, 20) as previous.
 */
#include "tests/support/app/FingerTrail.h"

namespace testsupport {

port::TouchPoint FingerTrail::Next(int phase, VtPoint at)
{
    const VtPoint previous = phase == kBegan ? at : m_last;
    m_last = at;
    port::TouchPoint point;
    point.phase = phase;
    point.x = at.x;
    point.y = at.y;
    point.previousX = previous.x;
    point.previousY = previous.y;
    return point;
}

} // namespace testsupport
