#include "port/ui/OverlayPointer.h"

#include "port/ui/DialogLayer.h"

#include <SDL.h>

namespace port {

bool OverlayPointer::Takes(const SDL_Event& event, int windowWidth, int windowHeight)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID)
            return false;
        m_pressTaken = DialogLayer::PointerPress(event.button.x, event.button.y);
        return m_pressTaken;
    case SDL_FINGERDOWN:
        m_pressTaken = DialogLayer::PointerPress(event.tfinger.x * windowWidth, event.tfinger.y * windowHeight);
        return m_pressTaken;
    case SDL_MOUSEMOTION:
    case SDL_FINGERMOTION:
        return m_pressTaken;
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERUP: {
        const bool taken = m_pressTaken;
        m_pressTaken = false;
        return taken;
    }
    default:
        return false;
    }
}

} // namespace port
