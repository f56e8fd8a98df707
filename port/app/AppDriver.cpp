/*
 * Chooses the driver for a run and holds what the drivers share: a process-wide quit flag and the
 * main-loop turn that reads it. The flag is atomic because other threads may set it, and it stays
 * set until CancelQuitRequest.
 */
#include "port/app/AppDriver.h"

#include "port/app/AppClient.h"
#include "port/app/AppOptions.h"
#include "port/app/DisplayLink.h"
#include "port/app/MainThreadQueue.h"
#include "port/app/OffscreenDriver.h"
#include "port/app/WindowDriver.h"
#include "port/ui/views/Window.h"

#include <atomic>
#include <cstdlib>

namespace port {
namespace {

std::atomic<bool> g_quitRequested{false};

// A variable that is set but empty counts as no display.
bool DisplayExists()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

} // namespace

std::unique_ptr<AppDriver> AppDriver::Create(const AppOptions& options)
{
    if (!options.offscreen && DisplayExists())
        return std::make_unique<WindowDriver>(options);
    return std::make_unique<OffscreenDriver>(options);
}

void AppDriver::RequestQuit()
{
    g_quitRequested.store(true);
}

bool AppDriver::QuitRequested()
{
    return g_quitRequested.load();
}

void AppDriver::CancelQuitRequest()
{
    g_quitRequested.store(false);
}

bool AppDriver::Turn(AppClient& client)
{
    if (MainThreadQueue::HasPending())
        client.RunMainThreadTasks();
    // Checked after the tasks, so a quit requested by one of them ends the run before another UI
    // turn or tick.
    if (QuitRequested())
        return false;
    ui::Window::EndTurn();
    DisplayLink::TickAll();
    return true;
}

} // namespace port
