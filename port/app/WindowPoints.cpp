/*
 * Rewrites the positions in SDL mouse events in place, each axis scaled by its own ratio of points
 * to window units. Other event types pass through unchanged.
 */
#include "port/app/WindowPoints.h"

#include <cmath>

namespace port {
namespace {

// Rounds down rather than towards zero, so a position just outside the left or top edge stays
// negative: at 568 points for 1136 units, 101 becomes 50 and -1 becomes -1, not 0. A window size
// of 0 leaves the value as it is, which avoids dividing by zero.
Sint32 Rescale(Sint32 value, double points, int units)
{
    return units > 0 ? static_cast<Sint32>(std::floor(value * points / units)) : value;
}

} // namespace

WindowPoints::WindowPoints(double pointWidth, double pointHeight) : m_pointWidth(pointWidth), m_pointHeight(pointHeight)
{
}

void WindowPoints::Convert(SDL_Event* event, int windowWidth, int windowHeight) const
{
    switch (event->type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        event->button.x = Rescale(event->button.x, m_pointWidth, windowWidth);
        event->button.y = Rescale(event->button.y, m_pointHeight, windowHeight);
        break;
    case SDL_MOUSEMOTION:
        event->motion.x = Rescale(event->motion.x, m_pointWidth, windowWidth);
        event->motion.y = Rescale(event->motion.y, m_pointHeight, windowHeight);
        break;
    case SDL_MOUSEWHEEL:
        event->wheel.mouseX = Rescale(event->wheel.mouseX, m_pointWidth, windowWidth);
        event->wheel.mouseY = Rescale(event->wheel.mouseY, m_pointHeight, windowHeight);
        break;
    default:
        break;
    }
}

} // namespace port
