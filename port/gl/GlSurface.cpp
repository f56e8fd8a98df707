/*
 * Keeps the process-wide active surface and context counter, both atomic, and reads frames back.
 * The active pointer is not owned, so it must be replaced or cleared before its surface is
 * destroyed.
 */
#include "port/gl/GlSurface.h"

#include <GLES/gl.h>

#include <atomic>
#include <cstring>

namespace port {
namespace {
std::atomic<GlSurface*> g_active{nullptr};
std::atomic<uint64_t> g_lastContextSerial{0};
} // namespace

// Counting starts at 1, so 0 is free to mean no context seen yet.
GlSurface::GlSurface() : m_contextSerial(++g_lastContextSerial) {}

std::vector<uint8_t> GlSurface::ReadPixelsTopDown() const
{
    const int w = PixelWidth();
    const int h = PixelHeight();
    std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * h * 4);
    // This setting stays in the context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(w) * 4;
    // GL delivers the bottom row first: with h = 3, row 0 comes from row 2.
    for (int y = 0; y < h; ++y)
        std::memcpy(&topDown[y * row], &bottomUp[(h - 1 - y) * row], row);
    return topDown;
}

void GlSurface::SetActive(GlSurface* surface)
{
    g_active.store(surface);
}
GlSurface* GlSurface::Active()
{
    return g_active.load();
}

} // namespace port
