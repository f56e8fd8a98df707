/*
 * Gives GL a context and an offscreen surface, built in a fixed order: display, config, pbuffer,
 * context. A step that fails logs and ends construction, leaving the later handles at their
 * EGL_NO_ values, which IsValid and the destructor test. The display is shared by all instances
 * and is not terminated here; each instance owns its own surface and context.
 */
#include "port/gl/EglPbufferContext.h"

#include "port/core/PlatformLog.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

namespace port {

struct EglPbufferContext::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    int width = 0;
    int height = 0;
};

namespace {

// eglGetError reports on the calling thread's latest EGL call, so this has to run before any other
// one.
void LogEglFailure(const char* step)
{
    char line[128];
    std::snprintf(line, sizeof line, "EglPbufferContext : %s failed (0x%04X)", step, eglGetError());
    PlatformLog::Write(line);
}

EGLDisplay OpenSurfacelessDisplay()
{
    // The platform call is an extension, so its address is looked up at run time; without it there
    // is no display.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return EGL_NO_DISPLAY;
    const EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return EGL_NO_DISPLAY;
    return display;
}

// The display is the process's own, as EGL makes it: initialised by the first surface and kept,
// so later surfaces do not load the driver again.
EGLDisplay SurfacelessDisplay()
{
    // The static is initialised once, even with several threads arriving together. A failure is
    // kept as well: later instances get EGL_NO_DISPLAY without another attempt.
    static const EGLDisplay display = OpenSurfacelessDisplay();
    return display;
}

} // namespace

EglPbufferContext::EglPbufferContext(int pixelWidth, int pixelHeight) : m_impl(std::make_unique<Impl>())
{
    Impl& s = *m_impl;
    // Stored before any step can fail, so the size getters give the requested size even for an
    // invalid context.
    s.width = pixelWidth;
    s.height = pixelHeight;
    s.display = SurfacelessDisplay();
    if (s.display == EGL_NO_DISPLAY) {
        LogEglFailure("display");
        return;
    }
    // The bound API is per-thread state and decides which kind of context eglCreateContext makes.
    eglBindAPI(EGL_OPENGL_ES_API);
    // clang-format off
    const EGLint configAttributes[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
        EGL_DEPTH_SIZE, 0, EGL_NONE};
    // clang-format on
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed with no match, so the count is tested too; the logged code is then
    // EGL_SUCCESS (0x3000).
    if (!eglChooseConfig(s.display, configAttributes, &config, 1, &count) || count < 1) {
        LogEglFailure("config");
        return;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, pixelWidth, EGL_HEIGHT, pixelHeight, EGL_NONE};
    s.surface = eglCreatePbufferSurface(s.display, config, surfaceAttributes);
    if (s.surface == EGL_NO_SURFACE) {
        LogEglFailure("pbuffer");
        return;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    s.context = eglCreateContext(s.display, config, EGL_NO_CONTEXT, contextAttributes);
    if (s.context == EGL_NO_CONTEXT)
        LogEglFailure("context");
}

EglPbufferContext::~EglPbufferContext()
{
    Impl& s = *m_impl;
    if (s.display == EGL_NO_DISPLAY)
        return;
    // EGL puts off destroying a context or surface while it is current, so the thread's binding is
    // released first. This affects the calling thread only.
    eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (s.context != EGL_NO_CONTEXT)
        eglDestroyContext(s.display, s.context);
    if (s.surface != EGL_NO_SURFACE)
        eglDestroySurface(s.display, s.surface);
}

bool EglPbufferContext::IsValid() const
{
    return m_impl->context != EGL_NO_CONTEXT && m_impl->surface != EGL_NO_SURFACE;
}

bool EglPbufferContext::MakeCurrent()
{
    // The one pbuffer serves as both the draw and the read surface.
    return IsValid() && eglMakeCurrent(m_impl->display, m_impl->surface, m_impl->surface, m_impl->context);
}

void EglPbufferContext::ReleaseCurrent()
{
    if (m_impl->display != EGL_NO_DISPLAY)
        eglMakeCurrent(m_impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool EglPbufferContext::IsCurrent() const
{
    return IsValid() && eglGetCurrentContext() == m_impl->context;
}

void EglPbufferContext::Present()
{
    // A pbuffer has no back buffer to show; its contents persist between frames.
    if (IsValid())
        eglSwapBuffers(m_impl->display, m_impl->surface);
}

int EglPbufferContext::PixelWidth() const
{
    return m_impl->width;
}
int EglPbufferContext::PixelHeight() const
{
    return m_impl->height;
}

void* EglPbufferContext::ProcAddress(const char* name) const
{
    // A non-null address does not prove that the driver supports the function.
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

} // namespace port
