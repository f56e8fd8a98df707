/*
 * Pauses the current OpenAL device through an extension looked up at run time, and resumes it on
 * destruction. The device is stored only once the pause call has gone out, so a null m_device
 * tells the destructor that there is nothing to undo.
 */
#include "tests/support/app/recorders/AudioHold.h"

#include <AL/alc.h>
#include <AL/alext.h>

namespace testsupport {

namespace {

constexpr const char* kPauseExtension = "ALC_SOFT_pause_device";

template <typename Function> Function DeviceFunction(ALCdevice* device, const char* name)
{
    return reinterpret_cast<Function>(alcGetProcAddress(device, name));
}

} // namespace

AudioHold::AudioHold()
{
    ALCcontext* context = alcGetCurrentContext();
    ALCdevice* device = context ? alcGetContextsDevice(context) : nullptr;
    if (!device || !alcIsExtensionPresent(device, kPauseExtension))
        return;
    // The functions belong to an extension, so they are fetched by name instead of being linked.
    auto pause = DeviceFunction<LPALCDEVICEPAUSESOFT>(device, "alcDevicePauseSOFT");
    if (!pause)
        return;
    pause(device);
    m_device = device;
}

AudioHold::~AudioHold()
{
    if (!m_device)
        return;
    if (auto resume = DeviceFunction<LPALCDEVICERESUMESOFT>(m_device, "alcDeviceResumeSOFT"))
        resume(m_device);
}

} // namespace testsupport
