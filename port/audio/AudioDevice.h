#pragma once
// The process's one OpenAL device and context. Open tries the default output first; when
// none opens it falls back to a loopback device whose samples a background thread renders
// in real-time steps and throws away, so sources still play, advance and stop (one log
// line says sound is muted).
// Contract: Open, Suspend and Resume run on one thread at a time (the main or frame
// thread); IsSuspended may be read from any thread.

#include <AL/alc.h>

#include <atomic>
#include <memory>

namespace port {

class LoopbackRenderThread;

class AudioDevice {
  public:
    static AudioDevice& Instance();

    // Opens the device and makes its context current; false when neither the default
    // output nor the loopback fallback works. Opening again returns the first answer.
    bool Open();
    // Closes the context and the device; the next Open tries the outputs again.
    void Close();
    bool IsOpen() const { return m_context != nullptr; }
    bool IsMuted() const { return m_muted; }
    bool IsSuspended() const { return m_suspended; }

    // Quiets the device and makes no context current; Resume undoes it.
    void Suspend();
    void Resume();

    ALCdevice* Device() const { return m_device; }
    ALCcontext* Context() const { return m_context; }

    // Seconds on the device clock, used for delayed starts.
    static double CurrentTime();

  private:
    AudioDevice() = default;
    // At exit, after the audio threads have stopped.
    ~AudioDevice();
    bool OpenDefault();
    bool OpenLoopback();
    // A context on the open device, made current; on failure the device is closed too.
    bool MakeCurrentContext(const int* attributes);

    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
    bool m_tried = false;
    bool m_muted = false;
    std::atomic<bool> m_suspended{false};
    std::unique_ptr<LoopbackRenderThread> m_renderThread;
};

} // namespace port
