/*
 * Measures the time between frames and a frame rate averaged over a window, and reads the real
 * clock for times and dates. Tick updates one shared record that the delta and rate getters read
 * back. Initialize must run before the first Tick: until then the last time is zero, and the delta
 * would be the whole monotonic reading.
 */
#include "engine/platform/input/VtTimer.h"

#include "engine/platform/system/VtDebug.h"
#include "port/core/Clock.h"

#include <cmath>
#include <ctime>

namespace {

constexpr double kFirstDelta = 0.001;
constexpr double kInitialFps = 60.0;

struct TimerValues {
    double delta = kFirstDelta;
    double lastTime = 0.0;
    double rateWindow = 1.0;
    double fps = kInitialFps;
    double frameTime = 1.0 / kInitialFps;
    int frameCounter = 0;
    double accumulated = 0.0;
};

TimerValues g_timer;

void RestartMeasures()
{
    g_timer.delta = kFirstDelta;
    // Setting the last time slightly back makes the next delta 0.001 s plus the time elapsed since
    // this call, so it does not start at zero.
    g_timer.lastTime = port::Clock::Monotonic() - kFirstDelta;
    g_timer.fps = kInitialFps;
    g_timer.frameTime = 1.0 / kInitialFps;
    g_timer.frameCounter = 0;
    g_timer.accumulated = 0.0;
}

} // namespace

void VtTimer::Initialize()
{
    g_timer.rateWindow = 1.0;
    RestartMeasures();
}

void VtTimer::Reset()
{
    RestartMeasures();
}

void VtTimer::Tick()
{
    double now = port::Clock::Monotonic();
    g_timer.delta = now - g_timer.lastTime;
    g_timer.lastTime = now;
    int framesBefore = g_timer.frameCounter++;
    g_timer.accumulated += g_timer.delta;
    if (g_timer.accumulated >= g_timer.rateWindow) {
        // The counter was read before its increment, so one is added for this frame. Four frames
        // of 0.25 s fill the window: 1.0 / (3 + 1) gives 0.25 s a frame and 4 fps.
        g_timer.frameTime = g_timer.accumulated / (framesBefore + 1);
        g_timer.fps = 1.0 / g_timer.frameTime;
        g_timer.frameCounter = 0;
        g_timer.accumulated = 0.0;
    }
}

double VtTimer::GetDeltaTime()
{
    return g_timer.delta;
}

double VtTimer::GetFps()
{
    return g_timer.fps;
}

double VtTimer::GetCurrentTime()
{
    return port::Clock::RealTime();
}

void VtTimer::GetLocalDate(VtLocalDate* date)
{
    if (!date) {
        VtDebug_Log("VtTimer : GetLocalDate needs a date record");
        return;
    }
    double now = GetCurrentTime();
    double whole = std::floor(now);
    std::time_t seconds = static_cast<std::time_t>(whole);
    std::tm local = {};
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from zero, so 125 and 0 become 2025 and 1.
    date->year = local.tm_year + 1900;
    date->month = local.tm_mon + 1;
    date->day = local.tm_mday;
    date->hour = local.tm_hour;
    date->minute = local.tm_min;
    // The fraction cut off by floor is added back: 30 whole seconds and 0.75 give 30.75.
    date->second = local.tm_sec + (now - whole);
}
