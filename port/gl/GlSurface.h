#pragma once
// The drawable the renderer draws into: a window's GL surface or an offscreen pbuffer.
// Contract: MakeCurrent/ReleaseCurrent may be called from any thread, but the context is
// current on at most one thread at a time (the caller's responsibility). Present swaps
// (a pbuffer keeps its contents, like a retained backing).

#include <cstdint>
#include <vector>

namespace port {

class GlSurface {
  public:
    GlSurface();
    virtual ~GlSurface() = default;
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;

    virtual bool MakeCurrent() = 0;
    virtual void ReleaseCurrent() = 0;
    // Whether the context is current on the calling thread; a surface that cannot tell says no.
    virtual bool IsCurrent() const { return false; }
    virtual void Present() = 0;
    // Size of the drawable in pixels.
    virtual int PixelWidth() const = 0;
    virtual int PixelHeight() const = 0;
    // Address of a GL or GL extension entry point (for the OES framebuffer calls).
    virtual void* ProcAddress(const char* name) const = 0;
    // A number of the surface's GL context, different for every context made in the process
    // (never reused): GL state belongs to a context, so a drawer that meets a new number sets
    // GL up again.
    virtual uint64_t ContextSerial() const { return m_contextSerial; }

    // Reads the current framebuffer as RGBA rows, top row first. Context must be current.
    std::vector<uint8_t> ReadPixelsTopDown() const;

    // Runs `fn` with the context current on the calling thread and leaves it as it was:
    // for main-thread deliveries between frames that may create GL objects.
    template <typename Fn> void RunWithContext(Fn&& fn)
    {
        const bool borrowed = !IsCurrent() && MakeCurrent();
        fn();
        if (borrowed)
            ReleaseCurrent();
    }

    // The surface the engine draws into; set by the application driver.
    static void SetActive(GlSurface* surface);
    static GlSurface* Active();

  private:
    const uint64_t m_contextSerial;
};

} // namespace port
