/*
 * Paces a loopback device in real time by rendering fixed blocks on a background thread. Stop and
 * pause flags are changed under the mutex and announced through m_wake. Rendering happens with the
 * mutex held, so once SetPaused(true) returns no block is being rendered.
 */
#include "port/audio/LoopbackRenderThread.h"

#include <AL/alext.h>

#include <chrono>
#include <vector>

namespace port {

LoopbackRenderThread::LoopbackRenderThread(ALCdevice* device) : m_device(device), m_thread([this] { Run(); }) {}

LoopbackRenderThread::~LoopbackRenderThread()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void LoopbackRenderThread::SetPaused(bool paused)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_paused = paused;
    }
    m_wake.notify_all();
}

void LoopbackRenderThread::Run()
{
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(m_device, "alcRenderSamplesSOFT"));
    std::vector<ALshort> scratch(2 * kFramesPerStep);
    // 1,024 frames at 44,100 Hz come to 23,219 microseconds.
    const auto step = std::chrono::microseconds(1000000LL * kFramesPerStep / kFrequency);
    auto next = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        if (m_paused) {
            m_wake.wait(lock, [this] { return m_stop || !m_paused; });
            // Restarts the schedule, or the blocks missed during the pause would be rendered in
            // one burst.
            next = std::chrono::steady_clock::now();
            continue;
        }
        if (render)
            render(m_device, scratch.data(), kFramesPerStep);
        // Advances from the planned time, not from now, so late wake-ups do not add up.
        next += step;
        m_wake.wait_until(lock, next, [this] { return m_stop || m_paused; });
    }
}

} // namespace port
