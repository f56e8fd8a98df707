/*
 * Implements the GL surface interface on top of one SDL window and one GL context. Open has to
 * succeed before the drawing and size calls mean anything; after a failed Open the destructor
 * still frees whatever part was made. Sizes come in two kinds, window units and drawable pixels,
 * which differ on a high-density display.
 */
#include "port/app/SdlGlWindow.h"

#include "port/core/PlatformLog.h"

#include <SDL.h>

#include <string>

namespace port {
namespace {

constexpr double kDefaultRefreshInterval = 1.0 / 60.0;

// Returns false so that Open can log and give up in one statement. SDL_GetError holds the latest
// error, so this must be called before another SDL call can replace it.
bool Fail(const char* step)
{
    const std::string line = std::string("SdlGlWindow : ") + step + " failed (" + SDL_GetError() + ")";
    PlatformLog::Write(line.c_str());
    return false;
}

// SDL reads these attributes when it creates the window and the context, so they must be set
// before both.
void RequestGles11()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

} // namespace

SdlGlWindow::~SdlGlWindow()
{
    // The context goes before the window it was created for.
    if (m_context)
        SDL_GL_DeleteContext(m_context);
    if (m_window)
        SDL_DestroyWindow(m_window);
}

bool SdlGlWindow::Open(int width, int height)
{
    RequestGles11();
    m_window = SDL_CreateWindow("Glimmerfolk", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window)
        return Fail("window");
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context)
        return Fail("GLES 1.1 context");
    // The swap interval applies to the current context, which SDL_GL_CreateContext has just made
    // current.
    SDL_GL_SetSwapInterval(0);
    return true;
}

int SdlGlWindow::Width() const
{
    int w = 0;
    SDL_GetWindowSize(m_window, &w, nullptr);
    return w;
}

int SdlGlWindow::Height() const
{
    int h = 0;
    SDL_GetWindowSize(m_window, nullptr, &h);
    return h;
}

double SdlGlWindow::RefreshInterval() const
{
    SDL_DisplayMode mode;
    // SDL reports a refresh rate of 0 when it is unknown, which must not reach the division.
    if (SDL_GetWindowDisplayMode(m_window, &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return kDefaultRefreshInterval;
}

bool SdlGlWindow::MakeCurrent()
{
    return m_context && SDL_GL_MakeCurrent(m_window, m_context) == 0;
}

void SdlGlWindow::ReleaseCurrent()
{
    // Binding a null context detaches the current one from this thread, leaving it free for
    // another.
    if (m_window)
        SDL_GL_MakeCurrent(m_window, nullptr);
}

bool SdlGlWindow::IsCurrent() const
{
    return m_context && SDL_GL_GetCurrentContext() == m_context;
}

void SdlGlWindow::Present()
{
    SDL_GL_SwapWindow(m_window);
}

int SdlGlWindow::PixelWidth() const
{
    int w = 0;
    SDL_GL_GetDrawableSize(m_window, &w, nullptr);
    return w;
}

int SdlGlWindow::PixelHeight() const
{
    int h = 0;
    SDL_GL_GetDrawableSize(m_window, nullptr, &h);
    return h;
}

void* SdlGlWindow::ProcAddress(const char* name) const
{
    return SDL_GL_GetProcAddress(name);
}

} // namespace port
