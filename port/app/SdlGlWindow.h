#pragma once
// An SDL window with an OpenGL ES 1.1 context (swap interval 0: the driver paces the
// ticks). The GL surface of the window driver. Create, and destroy, on the main thread;
// Open() logs "SdlGlWindow : ..." and returns false when SDL cannot give a window or
// a GLES 1.1 context.

#include "port/gl/GlSurface.h"

struct SDL_Window;

namespace port {

class SdlGlWindow : public GlSurface {
  public:
    SdlGlWindow() = default;
    ~SdlGlWindow() override;
    SdlGlWindow(const SdlGlWindow&) = delete;
    SdlGlWindow& operator=(const SdlGlWindow&) = delete;

    // A window of that size in the desktop's window units.
    bool Open(int width, int height);
    SDL_Window* Window() const { return m_window; }
    // The window's size in the desktop's window units.
    int Width() const;
    int Height() const;
    // Seconds between display refreshes (1/60 when the display does not say).
    double RefreshInterval() const;

    bool MakeCurrent() override;
    void ReleaseCurrent() override;
    bool IsCurrent() const override;
    void Present() override;
    int PixelWidth() const override;
    int PixelHeight() const override;
    void* ProcAddress(const char* name) const override;

  private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
};

} // namespace port
