/*
 * Hosts the application in a desktop window and paces it to the display. Run brings SDL up and
 * down around RunWithVideo, which builds the window and its surfaces and then stays in Loop. Each
 * pass of the loop drains the SDL events, gives the application one turn and sleeps until the next
 * refresh is due. An input event goes through the overlays, the text field and the touch tracker
 * in that order, and the first to take it keeps it from the rest. Both ways out of the loop send
 * the will-terminate event exactly once.
 */
#include "port/app/WindowDriver.h"

#include "port/app/AppClient.h"
#include "port/app/MainThreadQueue.h"
#include "port/app/SdlGlWindow.h"
#include "port/app/WindowPoints.h"
#include "port/core/Clock.h"
#include "port/core/PlatformLog.h"
#include "port/core/Screen.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/OverlaySurface.h"
#include "port/ui/views/NotificationCenter.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace port {
namespace {

// A null name, meaning that no video driver is running, counts as not windowed.
bool IsWindowed(const char* driver)
{
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// The windowed driver that the environment's display names.
const char* DisplayDriver()
{
    // A variable that is set but empty counts as unset and leads to x11.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland && *wayland ? "wayland" : "x11";
}

// SDL falls back to a driver without windows when none with windows opens the display;
// then the display's own driver is asked again, for its reason or, now, its window.
bool UseWindowedVideo()
{
    const char* chosen = SDL_GetCurrentVideoDriver();
    if (IsWindowed(chosen))
        return true;
    // The name is kept for the log line, since the driver it belongs to is shut down next.
    const std::string fallback = chosen ? chosen : "none";
    SDL_VideoQuit();
    // Naming the driver stops SDL from falling back again, so on failure SDL_GetError gives this
    // driver's own reason.
    if (SDL_VideoInit(DisplayDriver()) == 0)
        return true;
    const std::string line = std::string("WindowDriver : SDL chose the video driver ") + fallback +
                             ", which shows no window (" + DisplayDriver() + ": " + SDL_GetError() + ")";
    PlatformLog::Write(line.c_str());
    return false;
}

} // namespace

WindowDriver::WindowDriver(const AppOptions& options) : m_options(options) {}

int WindowDriver::Run(AppClient& client)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        const std::string line = std::string("WindowDriver : SDL_Init failed (") + SDL_GetError() + ")";
        PlatformLog::Write(line.c_str());
        return 1;
    }
    // The window and context are locals of RunWithVideo, so they are gone before SDL_Quit.
    const int status = UseWindowedVideo() ? RunWithVideo(client) : 1;
    SDL_Quit();
    return status;
}

int WindowDriver::RunWithVideo(AppClient& client)
{
    SdlGlWindow window;
    if (!window.Open(m_options.width, m_options.height) || !window.MakeCurrent())
        return 1;
    SDL_DisableScreenSaver();
    // The scale is taken from the real drawable: 1136 pixels across 568 points give 2, and a
    // drawable of 2272 pixels gives 4.
    Screen::Set(m_options.PointWidth(), m_options.PointHeight(), window.PixelWidth() / m_options.PointWidth());
    MainThreadQueue::BindToCurrentThread();
    // Declared after the window it is built on, so it is destroyed first.
    OverlaySurface surface(window);
    DialogLayer::SetBackend(DialogLayer::Backend::Window);
    GlSurface::SetActive(&surface);
    client.Launch();
    // The context was needed on this thread for the launch; releasing it lets another thread make
    // it current for the frames.
    window.ReleaseCurrent();

    Loop(client, window);
    // A frame may still be in progress when the loop ends, so it has to finish before the surface
    // is withdrawn and destroyed.
    client.WaitFrameIdle();
    GlSurface::SetActive(nullptr);
    return 0;
}

void WindowDriver::Loop(AppClient& client, SdlGlWindow& window)
{
    const double interval = window.RefreshInterval();
    double nextRefresh = Clock::Monotonic();
    for (long long n = 0; m_options.frames < 0 || n < m_options.frames; ++n) {
        // Returns rather than breaks, because PumpEvents has already sent the will-terminate event
        // that follows the loop.
        if (!PumpEvents(client, window))
            return;
        if (!Turn(client))
            break;
        // Due times are counted from the previous due time, not from now, so the time a turn takes
        // does not add up. At 60 Hz a turn of 5 ms leaves about 11.7 ms, which is cut to a delay
        // of 11 ms; the lost fraction does not shift the next due time.
        nextRefresh += interval;
        const double wait = nextRefresh - Clock::Monotonic();
        if (wait > 0)
            SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        else
            nextRefresh = Clock::Monotonic(); // fell behind: do not try to catch up
    }
    client.HandleAppEvent(AppEvent::WillTerminate);
}

bool WindowDriver::PumpEvents(AppClient& client, const SdlGlWindow& window)
{
    const WindowPoints points(m_options.PointWidth(), m_options.PointHeight());
    const int pointWidth = static_cast<int>(m_options.PointWidth());
    const int pointHeight = static_cast<int>(m_options.PointHeight());
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            client.HandleAppEvent(AppEvent::WillTerminate);
            return false;
        }
        if (event.type == SDL_WINDOWEVENT) {
            HandleWindowEvent(client, event.window.event);
            continue;
        }
        // Must come before the consumers below, which work in points. The window size is asked for
        // at each event, so the conversion follows its current value.
        points.Convert(&event, window.Width(), window.Height());
        if (m_overlayPointer.Takes(event, pointWidth, pointHeight))
            continue;
        if (m_textFieldInput.Takes(event))
            continue;
        int phase = 0;
        std::vector<TouchPoint> touches;
        // Finger positions are still in the 0-1 range here; the tracker scales them by the point
        // size.
        if (m_touches.Translate(event, pointWidth, pointHeight, &phase, &touches))
            client.Touches(phase, touches);
    }
    return true;
}

void WindowDriver::HandleWindowEvent(AppClient& client, int windowEvent)
{
    switch (windowEvent) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Touches are cancelled first, so the application sees them end before it is told that it
        // resigns active.
        CancelTouches(client);
        client.HandleAppEvent(AppEvent::WillResignActive);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        m_minimised = true;
        SendAppEvent(client, AppEvent::DidEnterBackground);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        // SDL also reports a restore when a maximised window returns to normal size; only one that
        // follows a minimise means coming back to the foreground.
        if (m_minimised)
            client.HandleAppEvent(AppEvent::WillEnterForeground);
        m_minimised = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        SendAppEvent(client, AppEvent::DidBecomeActive);
        break;
    default:
        break;
    }
}

void WindowDriver::SendAppEvent(AppClient& client, AppEvent event)
{
    // The client handles the event before the notification's observers hear of it.
    client.HandleAppEvent(event);
    ui::NotificationCenter::PostAppEvent(event);
}

void WindowDriver::CancelTouches(AppClient& client)
{
    std::vector<TouchPoint> touches;
    // 4 is the cancelled phase; with no touch down the client is not called.
    if (m_touches.CancelAll(&touches))
        client.Touches(4, touches);
}

} // namespace port
