/*
 * Draws the overlays first, so they belong to the presented frame.
 */
#include "port/ui/OverlaySurface.h"

#include "port/ui/DialogLayer.h"

namespace port {

void OverlaySurface::Present()
{
    DialogLayer::DrawOverlays();
    m_window.Present();
}

} // namespace port
