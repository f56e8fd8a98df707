#pragma once
// An OpenGL ES 1.1 context on an EGL pbuffer of Mesa's surfaceless platform: draws with
// no display at all (llvmpipe in CI). Used by the offscreen driver and by GL tests.
// Failure to create is reported by IsValid() and a log line; nothing throws.

#include "port/gl/GlSurface.h"

#include <memory>

namespace port {

class EglPbufferContext : public GlSurface {
  public:
    EglPbufferContext(int pixelWidth, int pixelHeight);
    ~EglPbufferContext() override;
    EglPbufferContext(const EglPbufferContext&) = delete;
    EglPbufferContext& operator=(const EglPbufferContext&) = delete;

    bool IsValid() const;

    bool MakeCurrent() override;
    void ReleaseCurrent() override;
    bool IsCurrent() const override;
    void Present() override;
    int PixelWidth() const override;
    int PixelHeight() const override;
    void* ProcAddress(const char* name) const override;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace port
