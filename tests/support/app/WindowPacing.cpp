/*
 * Draws each frame's length from a fixed-seed generator.
 */
#include "tests/support/app/WindowPacing.h"

namespace testsupport {

namespace {

constexpr int kStallRefreshes = 30;

} // namespace

int WindowPacing::NextFrameRefreshes()
{
    // Unsigned arithmetic wraps by design. From 88 the first state is 2620073393, whose upper half
    // 39979 gives 79 percent, so 2 refreshes.
    m_state = m_state * 1103515245u + 12345u;
    const uint32_t percent = (m_state >> 16) % 100;
    if (percent < 60)
        return 1;
    if (percent < 85)
        return 2;
    if (percent < 98)
        return 4;
    return kStallRefreshes;
}

} // namespace testsupport
