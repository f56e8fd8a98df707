#pragma once
// Renders a loopback OpenAL device into a scratch buffer about every 23 ms (1024 frames of
// 44100 Hz stereo) and throws the samples away, so that a device without output still
// plays in real time. Paused while the device is suspended.

#include <AL/alc.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace port {

class LoopbackRenderThread {
  public:
    static constexpr int kFrequency = 44100;
    static constexpr int kFramesPerStep = 1024;

    explicit LoopbackRenderThread(ALCdevice* device);
    ~LoopbackRenderThread();
    LoopbackRenderThread(const LoopbackRenderThread&) = delete;
    LoopbackRenderThread& operator=(const LoopbackRenderThread&) = delete;

    void SetPaused(bool paused);

  private:
    void Run();

    ALCdevice* m_device;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_paused = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace port
