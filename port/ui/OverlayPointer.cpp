/*
 * Routes mouse, finger and wheel events to the dialog layer and reports whether an overlay took
 * them. The answer to a press is kept in m_pressTaken, which decides the fate of the motion and
 * release that follow. Wheel events stand apart from that state.
 */
#include "port/ui/OverlayPointer.h"

#include "port/ui/DialogLayer.h"

#include <SDL.h>

namespace port {
namespace {

// How far one notch of the wheel scrolls.
constexpr double kPointsPerWheelStep = 40;

} // namespace

bool OverlayPointer::Takes(const SDL_Event& event, int windowWidth, int windowHeight)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL can also report a touch as a mouse event; that copy is skipped because the finger
        // cases handle the touch itself.
        if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID)
            return false;
        m_pressTaken = DialogLayer::PointerDown(event.button.x, event.button.y);
        return m_pressTaken;
    case SDL_FINGERDOWN:
        // SDL gives finger positions as fractions of the window: 0.5 across an 800 wide window
        // becomes 400.
        m_pressTaken = DialogLayer::PointerDown(event.tfinger.x * windowWidth, event.tfinger.y * windowHeight);
        return m_pressTaken;
    case SDL_MOUSEMOTION:
        if (m_pressTaken)
            DialogLayer::PointerMove(event.motion.x, event.motion.y);
        return m_pressTaken;
    case SDL_FINGERMOTION:
        if (m_pressTaken)
            DialogLayer::PointerMove(event.tfinger.x * windowWidth, event.tfinger.y * windowHeight);
        return m_pressTaken;
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERUP: {
        // The flag is cleared before the overlay is told, so the press is over whatever PointerUp
        // does.
        const bool taken = m_pressTaken;
        m_pressTaken = false;
        if (!taken)
            return false;
        if (event.type == SDL_MOUSEBUTTONUP)
            DialogLayer::PointerUp(event.button.x, event.button.y);
        else
            DialogLayer::PointerUp(event.tfinger.x * windowWidth, event.tfinger.y * windowHeight);
        return true;
    }
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports opposite signs, which this undoes. Vertical is then negated: one
        // step of y = 1 scrolls by -40.
        const double direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        return DialogLayer::PointerWheel(event.wheel.mouseX, event.wheel.mouseY,
                                         event.wheel.x * direction * kPointsPerWheelStep,
                                         -event.wheel.y * direction * kPointsPerWheelStep);
    }
    default:
        return false;
    }
}

} // namespace port
