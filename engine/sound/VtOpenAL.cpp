/*
 * Finds sound effects by file name in a locked list and passes play, stop, loop and source-count
 * requests on to the unit found. Play, Stop and Loop_Set need a unit loaded earlier, while the
 * source-count calls load it themselves. Load tells its result to one receiver, and the suspend
 * and resume events reach the audio device through the single instance.
 */
#include "engine/sound/VtOpenAL.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtLinkedListTemplateP.h"
#include "engine/sound/VtOpenALUnit.h"
#include "port/audio/AudioDevice.h"

#include <cstring>

// A stream record. Nothing in this engine opens a stream, so none is ever made.
class VtOGGDecoder {};

namespace {

// Set by the first GetInstance. Suspend and Resume read it directly, so an application event never
// opens the audio device by itself.
VtOpenAL* g_instance = nullptr;

const char* Printable(const char* name)
{
    return name ? name : "";
}

} // namespace

VtOpenAL* VtOpenAL::GetInstance()
{
    static VtOpenAL* instance = g_instance = new VtOpenAL();
    return instance;
}

VtOpenAL::VtOpenAL()
    : m_device(&port::AudioDevice::Instance()), m_sounds(new VtLinkedListTemplateP<VtOpenALUnit>(1, false)),
      m_streams(new VtLinkedListTemplateP<VtOGGDecoder>(1, false))
{
    if (!m_device->Open())
        VtDebug_Fatal("VtOpenAL Failed!!!");
}

void VtOpenAL::Report(int result, VtOpenALUnit* unit)
{
    // The listener wins: with both set, the callback is not called.
    if (m_listener)
        m_listener->OnEvent(result, 0, unit);
    else if (m_loadCallback)
        m_loadCallback(result, 0, unit);
}

VtOpenALUnit* VtOpenAL::Find(const char* name)
{
    if (!name)
        return nullptr;
    VtOpenALUnit* found = nullptr;
    m_sounds->Lock();
    // The walk moves the list's own cursor, so the lock is held until it ends. The unit returned
    // stays valid until Unload or UnloadAll deletes it.
    for (; !m_sounds->IsEnd() && !found; m_sounds->Next()) {
        if (std::strcmp(m_sounds->Current()->FileName_Get(), name) == 0)
            found = m_sounds->Current();
    }
    m_sounds->Unlock();
    return found;
}

VtOpenALUnit* VtOpenAL::Load(const char* name)
{
    if (VtOpenALUnit* loaded = Find(name)) {
        Report(VtOpenAL_AlreadyLoaded, loaded);
        return loaded;
    }
    VtOpenALUnit* unit = new VtOpenALUnit();
    // A null name gets past Find and is turned down here, so it is reported as a failed load.
    if (!name || !unit->Load(name)) {
        delete unit;
        VtDebug_Log("VtOpenAL::Load() Load Failed!");
        Report(VtOpenAL_LoadFailed, nullptr);
        return nullptr;
    }
    // The file is already decoded, so the list is locked just for the insert. The report follows
    // the unlock.
    m_sounds->Lock();
    m_sounds->Insert(m_sounds->GetCount(), unit);
    m_sounds->Unlock();
    Report(VtOpenAL_Loaded, unit);
    return unit;
}

void VtOpenAL::Play(const char* name)
{
    if (VtOpenALUnit* unit = Find(name)) {
        unit->Play();
        return;
    }
    VtDebug_Log(" VtOpenAL::Play buffer is null. file : %s", Printable(name));
    VtDebug_Log(" VtOpenAL::Play stream is null. file : %s", Printable(name));
}

void VtOpenAL::Stop(const char* name)
{
    if (VtOpenALUnit* unit = Find(name)) {
        unit->Stop();
        return;
    }
    VtDebug_Log(" VtOpenAL::Stop buffer is null. file : %s", Printable(name));
    VtDebug_Log(" VtOpenAL::Stop buffer or stream is null. file : %s", Printable(name));
}

void VtOpenAL::Loop_Set(const char* name, bool loop)
{
    if (VtOpenALUnit* unit = Find(name)) {
        unit->Loop_Set(loop);
        return;
    }
    VtDebug_Log(" VtOpenAL::Loop_Set buffer is null. file : %s", Printable(name));
    VtDebug_Log(" VtOpenAL::Loop_Set stream is null. file : %s", Printable(name));
}

void VtOpenAL::SourceCount_Set(const char* name, int count)
{
    // Going through Load means the listener or callback hears AlreadyLoaded each time the unit
    // exists.
    VtOpenALUnit* unit = Load(name);
    if (!unit) {
        VtDebug_Log("VtOpenAL::SourceCount_Set() Fail. %s Not Found.", Printable(name));
        return;
    }
    unit->SourceCount_Set(count);
}

int VtOpenAL::SourceCount_Get(const char* name)
{
    VtOpenALUnit* unit = Load(name);
    if (!unit) {
        VtDebug_Log("VtOpenAL::SourceCount_Set() Fail. %s Not Found.", Printable(name));
        return -1;
    }
    return unit->SourceCount_Get();
}

void VtOpenAL::Unload(const char* name)
{
    if (!name)
        return;
    m_sounds->Lock();
    for (; !m_sounds->IsEnd(); m_sounds->Next()) {
        VtOpenALUnit* unit = m_sounds->Current();
        if (std::strcmp(unit->FileName_Get(), name) == 0) {
            // The entry leaves the list before the unit is deleted, so the list never holds a dead
            // pointer. The walk stops there, with the cursor no longer needed.
            m_sounds->RemoveCurrent();
            delete unit;
            break;
        }
    }
    m_sounds->Unlock();
}

void VtOpenAL::UnloadAll()
{
    m_sounds->Lock();
    // Takes the front unit each time until the count is 0; deleting a unit also stops its sound.
    while (m_sounds->GetCount() > 0) {
        delete m_sounds->GetAt(0);
        m_sounds->RemoveAt(0);
    }
    m_sounds->Unlock();
    m_streams->Lock();
    while (m_streams->GetCount() > 0) {
        delete m_streams->GetAt(0);
        m_streams->RemoveAt(0);
    }
    m_streams->Unlock();
}

void VtOpenAL::Suspend()
{
    if (g_instance)
        g_instance->SuspendDevice();
}

void VtOpenAL::Resume()
{
    if (g_instance)
        g_instance->ResumeDevice();
}

void VtOpenAL::SuspendDevice()
{
    // The flag makes repeated events count once: two suspends in a row suspend the device once,
    // and a single resume wakes it.
    if (m_enabled != 1 || m_suspended)
        return;
    m_suspended = 1;
    m_device->Suspend();
}

void VtOpenAL::ResumeDevice()
{
    if (m_enabled != 1 || !m_suspended)
        return;
    m_suspended = 0;
    m_device->Resume();
}
