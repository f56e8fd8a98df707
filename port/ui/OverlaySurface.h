#pragma once
// The window driver's drawable as the renderer sees it: the window's GL surface, with
// the dialog overlays drawn over each frame just before it is presented (on the frame
// thread, context current).

#include "port/gl/GlSurface.h"

namespace port {

class OverlaySurface : public GlSurface {
  public:
    explicit OverlaySurface(GlSurface& window) : m_window(window) {}

    bool MakeCurrent() override { return m_window.MakeCurrent(); }
    void ReleaseCurrent() override { m_window.ReleaseCurrent(); }
    void Present() override;
    int PixelWidth() const override { return m_window.PixelWidth(); }
    int PixelHeight() const override { return m_window.PixelHeight(); }
    void* ProcAddress(const char* name) const override { return m_window.ProcAddress(name); }
    uint64_t ContextSerial() const override { return m_window.ContextSerial(); }

  private:
    GlSurface& m_window;
};

} // namespace port
