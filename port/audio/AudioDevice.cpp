/*
 * Opens the process's OpenAL output and falls back to a loopback device when the default one
 * fails. Both paths set m_device and then go through MakeCurrentContext, which leaves either a
 * current context or both handles null, so IsOpen can rely on m_context alone. The loopback path
 * also starts a LoopbackRenderThread that borrows m_device and therefore has to end before the
 * device closes. Suspend and Resume pause whichever clock drives the device, the render thread or
 * the output itself, and publish m_suspended for the refill thread.
 */
#include "port/audio/AudioDevice.h"

#include "port/audio/LoopbackRenderThread.h"
#include "port/core/Clock.h"
#include "port/core/PlatformLog.h"

#include <AL/alext.h>

namespace port {
namespace {

// Yields null when the extension is absent, so callers test the pointer before calling through it.
// A null device asks about extensions that need no open device, as OpenLoopback does.
template <typename Function> Function Extension(ALCdevice* device, const char* extension, const char* name)
{
    if (!alcIsExtensionPresent(device, extension))
        return nullptr;
    return reinterpret_cast<Function>(alcGetProcAddress(device, name));
}

} // namespace

AudioDevice& AudioDevice::Instance()
{
    static AudioDevice device;
    return device;
}

AudioDevice::~AudioDevice()
{
    Close();
}

void AudioDevice::Close()
{
    // Reset even when nothing is open, so that after a failed Open a Close lets the next Open try
    // again.
    m_tried = false;
    m_muted = false;
    m_suspended = false;
    if (!IsOpen())
        return;
    // Joins the render thread first, because it renders from m_device until it stops. The context
    // then has to stop being current before it is destroyed, and the device closes last.
    m_renderThread.reset();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_context);
    alcCloseDevice(m_device);
    m_context = nullptr;
    m_device = nullptr;
}

bool AudioDevice::Open()
{
    if (!m_tried) {
        m_tried = true;
        if (!OpenDefault() && OpenLoopback()) {
            m_muted = true;
            PlatformLog::Write("audio: no output device, sound is muted");
        }
    }
    return IsOpen();
}

bool AudioDevice::OpenDefault()
{
    m_device = alcOpenDevice(nullptr);
    return m_device && MakeCurrentContext(nullptr);
}

bool AudioDevice::MakeCurrentContext(const int* attributes)
{
    m_context = alcCreateContext(m_device, attributes);
    if (m_context && alcMakeContextCurrent(m_context))
        return true;
    if (m_context)
        alcDestroyContext(m_context);
    // Clearing both handles here lets OpenLoopback start afresh after a failed default output.
    alcCloseDevice(m_device);
    m_context = nullptr;
    m_device = nullptr;
    return false;
}

bool AudioDevice::OpenLoopback()
{
    auto open = Extension<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "ALC_SOFT_loopback", "alcLoopbackOpenDeviceSOFT");
    m_device = open ? open(nullptr) : nullptr;
    if (!m_device)
        return false;
    // Pairs of key and value ended by 0. They have to match what LoopbackRenderThread::Run asks
    // for: two 16-bit samples per frame at kFrequency.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 LoopbackRenderThread::kFrequency,
                                 0};
    if (!MakeCurrentContext(attributes))
        return false;
    m_renderThread = std::make_unique<LoopbackRenderThread>(m_device);
    return true;
}

void AudioDevice::Suspend()
{
    if (!IsOpen())
        return;
    // Set before the context goes away, so that the refill thread starts no new pass over the
    // players from here on.
    m_suspended = true;
    alcMakeContextCurrent(nullptr);
    alcSuspendContext(m_context);
    if (m_muted)
        m_renderThread->SetPaused(true);
    else if (auto pause = Extension<LPALCDEVICEPAUSESOFT>(m_device, "ALC_SOFT_pause_device", "alcDevicePauseSOFT"))
        pause(m_device);
}

void AudioDevice::Resume()
{
    if (!IsOpen())
        return;
    if (m_muted)
        m_renderThread->SetPaused(false);
    else if (auto resume = Extension<LPALCDEVICERESUMESOFT>(m_device, "ALC_SOFT_pause_device", "alcDeviceResumeSOFT"))
        resume(m_device);
    // The context is current and processing again before m_suspended clears, because the refill
    // thread makes OpenAL calls as soon as it sees the flag down.
    alcMakeContextCurrent(m_context);
    alcProcessContext(m_context);
    m_suspended = false;
}

double AudioDevice::CurrentTime()
{
    return Clock::Monotonic();
}

} // namespace port
