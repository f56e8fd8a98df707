/*
 * Drives the application through a fixed or open-ended run of frames and turns the outcome into an
 * exit status. Run holds the surface current only for the launch and the screenshot, because a GL
 * context can be current on just one thread at a time. RunFrames replaces the monotonic clock with
 * one that counts refreshes and puts the real one back before it returns. The terminate event and
 * the final wait come before the pixels are read, so the last frame is complete by then.
 */
#include "port/app/OffscreenDriver.h"

#include "port/app/AppClient.h"
#include "port/app/MainThreadQueue.h"
#include "port/core/Clock.h"
#include "port/core/PlatformLog.h"
#include "port/core/Screen.h"
#include "port/gl/EglPbufferContext.h"
#include "port/graphics/PngWriter.h"

#include <atomic>

namespace port {
namespace {
constexpr double kRefreshInterval = 1.0 / 60.0;
}

OffscreenDriver::OffscreenDriver(const AppOptions& options) : m_options(options) {}

int OffscreenDriver::Run(AppClient& client)
{
    EglPbufferContext surface(m_options.width, m_options.height);
    if (!surface.MakeCurrent()) {
        PlatformLog::Write("OffscreenDriver : no GL surface");
        return 1;
    }
    Screen::Set(m_options.PointWidth(), m_options.PointHeight(), m_options.scale);
    MainThreadQueue::BindToCurrentThread();
    GlSurface::SetActive(&surface);
    client.Launch();
    surface.ReleaseCurrent();

    RunFrames(client);
    client.HandleAppEvent(AppEvent::WillTerminate);
    client.WaitFrameIdle();

    const bool shotWritten = m_options.screenshot.empty() || WriteScreenshot(surface);
    // The surface is a local of Run, so it stops being the active one before it is destroyed.
    GlSurface::SetActive(nullptr);
    return shotWritten ? 0 : 1;
}

void OffscreenDriver::RunFrames(AppClient& client)
{
    const double start = Clock::Monotonic();
    std::atomic<long long> refreshes{0};
    // The source refers to the local counter, so it must be removed before this method returns.
    // With three frames the turns see start, start + 1/60 and start + 2/60.
    Clock::SetMonotonicSource([start, &refreshes] { return start + refreshes.load() * kRefreshInterval; });
    // A negative frame count runs until Turn returns false.
    for (long long n = 0; m_options.frames < 0 || n < m_options.frames; ++n) {
        if (!Turn(client))
            break;
        client.WaitFrameIdle();
        ++refreshes;
    }
    Clock::SetMonotonicSource(nullptr);
}

bool OffscreenDriver::WriteScreenshot(GlSurface& surface) const
{
    if (!surface.MakeCurrent())
        return false;
    const std::vector<uint8_t> pixels = surface.ReadPixelsTopDown();
    surface.ReleaseCurrent();
    return PngWriter::Write(m_options.screenshot, surface.PixelWidth(), surface.PixelHeight(), pixels);
}

} // namespace port
