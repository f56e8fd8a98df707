#pragma once
// The process-wide table of short sound effects played through OpenAL, keyed by file
// name. It opens the device and context once (a muted loopback device when no output
// opens) and owns every loaded unit. Ogg streams are never opened in this engine (music
// goes through the audio player), so the stream list stays empty and every lookup of a
// name that is not loaded ends in its "stream is null" line.

#include "engine/platform/system/VtClassCallback.h"

#include <cstdint>

class VtOpenALUnit;
class VtOGGDecoder;
template <typename T> class VtLinkedListTemplateP;
namespace port {
class AudioDevice;
}

// Results told to the listener or the load callback.
enum VtOpenAL_LoadResult { VtOpenAL_Loaded = 0, VtOpenAL_LoadFailed = 1, VtOpenAL_AlreadyLoaded = 2 };

class VtOpenAL {
  public:
    using Listener = VtClassCallback<int, VtOpenALUnit>;
    using LoadCallback = void (*)(int result, int value, VtOpenALUnit* unit);

    static VtOpenAL* GetInstance();

    // The loaded unit of that name, else a newly loaded one; null when it cannot load.
    VtOpenALUnit* Load(const char* name);
    void Play(const char* name);
    void Stop(const char* name);
    void Loop_Set(const char* name, bool loop);
    // Both load the unit when needed.
    void SourceCount_Set(const char* name, int count);
    int SourceCount_Get(const char* name);
    void Unload(const char* name);
    void UnloadAll();
    // The loaded unit of that name, or null; never loads.
    VtOpenALUnit* Find(const char* name);

    void Listener_Set(Listener* listener) { m_listener = listener; }
    void LoadCallback_Set(LoadCallback callback) { m_loadCallback = callback; }

    // Application events; they act on the table only once it exists.
    static void Suspend();
    static void Resume();

  private:
    VtOpenAL();
    void Report(int result, VtOpenALUnit* unit);
    void SuspendDevice();
    void ResumeDevice();

    port::AudioDevice* m_device;
    Listener* m_listener = nullptr;
    LoadCallback m_loadCallback = nullptr;
    uint8_t m_enabled = 1;
    uint8_t m_suspended = 0;
    VtLinkedListTemplateP<VtOpenALUnit>* m_sounds;
    VtLinkedListTemplateP<VtOGGDecoder>* m_streams;
};
