/*
 * Decodes a file into one OpenAL buffer and plays it through an array of sources that share it.
 * Load fills the buffer before making the first source, since each source is tied to the buffer
 * when created. Volume and loop are stored in the unit as well as set on the sources, so sources
 * added later get the same settings. OpenAL keeps its error until it is read, so each check also
 * clears it for the next one.
 */
#include "engine/sound/VtOpenALUnit.h"

#include "engine/platform/files/VtFileLookup.h"
#include "engine/platform/files/VtSafePath.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtMath.h"
#include "engine/platform/system/VtMemory.h"
#include "engine/sound/MyGetOpenALAudioData.h"

#include <cstdlib>
#include <cstring>

VtOpenALUnit::~VtOpenALUnit()
{
    Stop();
    // Sources go before the buffer, because OpenAL refuses to delete a buffer that a source still
    // uses.
    if (m_sourceCount > 0)
        alDeleteSources(m_sourceCount, m_sources);
    if (m_buffer)
        alDeleteBuffers(1, &m_buffer);
    std::free(m_sources);
    std::free(m_fileName);
}

char* VtOpenALUnit::ResolvePath(const char* name)
{
    // Names come from downloaded lists: one that could leave its folder counts as missing.
    if (name && VtSafePath::IsAcceptable(name, true)) {
        if (VtFile_ExistInBundle(name))
            return VtFile_FindFullPath(name);
        if (VtFile_ExistInDocuments(name))
            return VtFile_DocumentsFullPath(name);
    }
    // Reached both for a name that was turned down and for a file in neither place. A path
    // returned above belongs to the caller, who frees it.
    VtDebug_Log("VtOpenALUnit::Load() Error. SoundFile %s Not Found.", name);
    return nullptr;
}

int VtOpenALUnit::Load(const char* name)
{
    // Resolved first, so a file that is not found leaves the unit's name, buffer and sources as
    // they were.
    char* path = ResolvePath(name);
    if (!path)
        return 0;
    std::free(m_fileName);
    m_fileName = static_cast<char*>(VtMemory_Alloc(std::strlen(name) + 1));
    std::strcpy(m_fileName, name);
    FillBuffer(path);
    std::free(path);
    SourceCount_Set(1);
    return 1;
}

// A file that does not decode leaves the buffer empty: the unit then plays silence.
void VtOpenALUnit::FillBuffer(const char* path)
{
    ALsizei size = 0;
    ALenum format = AL_FORMAT_MONO16;
    ALsizei rate = 0;
    void* pcm = MyGetOpenALAudioData(path, &size, &format, &rate);
    ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        VtDebug_Log("VtOpenALUnit::Load error loading sound: %x, filepath : %s\n", error, path);
    alGenBuffers(1, &m_buffer);
    if (pcm)
        alBufferData(m_buffer, format, pcm, size, rate);
    // alBufferData has made its own copy of the samples, so the decoded block can go.
    std::free(pcm);
    error = alGetError();
    if (error != AL_NO_ERROR)
        VtDebug_Log("VtOpenALUnit::Load error loading sound: %x, filepath : %s\n", error, path);
}

void VtOpenALUnit::SourceCount_Set(int count)
{
    if (count < 0)
        count = 0;
    const int old = m_sourceCount;
    // Surplus sources are deleted before the array shrinks, while their ids can still be read.
    // Going from 3 to 1 deletes the two from index 1 on.
    if (count < old)
        alDeleteSources(old - count, m_sources + count);
    // One slot more than needed, so a count of 0 never asks realloc for zero bytes.
    m_sources = static_cast<ALuint*>(std::realloc(m_sources, sizeof(ALuint) * static_cast<size_t>(count + 1)));
    for (int i = old; i < count; ++i) {
        alGenSources(1, &m_sources[i]);
        alSourcei(m_sources[i], AL_BUFFER, static_cast<ALint>(m_buffer));
        alSourcef(m_sources[i], AL_PITCH, 1.0f);
        alSourcef(m_sources[i], AL_GAIN, static_cast<ALfloat>(m_volume));
        alSourcei(m_sources[i], AL_LOOPING, m_loop ? AL_TRUE : AL_FALSE);
    }
    // Has to be set before Volume_Set, which loops over this count to give old and new sources the
    // same gain.
    m_sourceCount = count;
    Volume_Set(m_volume);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        VtDebug_Log("VtOpenALUnit::SourceCount_Set error : %x, DestSource : %d, OldSource : %d\n", error, count, old);
}

void VtOpenALUnit::Volume_Set(double volume)
{
    m_volume = VtMath::GetInstance()->Clamp(volume, 0.0, 1.0);
    // Without sources the volume is just stored; SourceCount_Set applies it later.
    if (m_sourceCount == 0)
        return;
    ALfloat minimum = 0.0f;
    ALfloat maximum = 1.0f;
    alGetSourcef(m_sources[0], AL_MIN_GAIN, &minimum);
    alGetSourcef(m_sources[0], AL_MAX_GAIN, &maximum);
    // The limits of the first source serve for all. With limits 0.2 and 0.8, volume 0.25 gives 0.2
    // + 0.25 x 0.6 = 0.35.
    const auto gain = static_cast<ALfloat>(minimum + m_volume * (maximum - minimum));
    for (int i = 0; i < m_sourceCount; ++i)
        alSourcef(m_sources[i], AL_GAIN, gain);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        VtDebug_Log("VtOpenALUnit::Volume_Set() error : %x, volume : %d\n", error, static_cast<int>(m_volume));
}

void VtOpenALUnit::Play()
{
    // Playing a paused source would resume it in the middle. Stopping it first makes it start over
    // and frees it for the search below.
    for (int i = 0; i < m_sourceCount; ++i) {
        if (IsPaused(i))
            alSourceStop(m_sources[i]);
    }
    for (int i = 0; i < m_sourceCount; ++i) {
        if (!IsPlaying(i)) {
            alSourcePlay(m_sources[i]);
            break;
        }
    }
    const double offset = m_pendingOffset;
    m_pendingOffset = 0.0;
    if (offset > 0.0)
        PlayOffset_Set(offset);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        VtDebug_Log("VtOpenALUnit::Play() error : %x\n", error);
}

ALint VtOpenALUnit::SourceState(int source) const
{
    // An index out of range keeps this value, so IsPaused and IsPlaying both answer false for it.
    ALint state = AL_INITIAL;
    if (source >= 0 && source < m_sourceCount)
        alGetSourcei(m_sources[source], AL_SOURCE_STATE, &state);
    return state;
}

bool VtOpenALUnit::IsPaused(int source)
{
    const bool paused = SourceState(source) == AL_PAUSED;
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        VtDebug_Log("VtOpenALUnit::IsPaused() error : %x\n", error);
    return paused;
}

bool VtOpenALUnit::IsPlaying(int source)
{
    const bool playing = SourceState(source) == AL_PLAYING;
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        VtDebug_Log("VtOpenALUnit::IsPlaying() error : %x\n", error);
    return playing;
}

void VtOpenALUnit::PlayOffset_Set(double seconds)
{
    m_pendingOffset = seconds;
    // While any source is paused nothing is moved, and the stored offset waits for Play, which
    // stops paused sources before applying it.
    for (int i = 0; i < m_sourceCount; ++i) {
        if (IsPaused(i))
            return;
    }
    for (int i = 0; i < m_sourceCount; ++i)
        alSourcef(m_sources[i], AL_SEC_OFFSET, static_cast<ALfloat>(seconds));
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        VtDebug_Log("VtOpenALUnit::PlayOffset_Set() error : %x\n", error);
}

void VtOpenALUnit::Loop_Set(bool loop)
{
    m_loop = loop ? 1 : 0;
    for (int i = 0; i < m_sourceCount; ++i)
        alSourcei(m_sources[i], AL_LOOPING, m_loop ? AL_TRUE : AL_FALSE);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        VtDebug_Log("VtOpenALUnit::Loop_Set() error : %x\n", error);
}

void VtOpenALUnit::Stop()
{
    for (int i = 0; i < m_sourceCount; ++i) {
        // Paused sources are stopped too, or they would keep their position.
        if (IsPlaying(i) || IsPaused(i))
            alSourceStop(m_sources[i]);
    }
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        VtDebug_Log("VtOpenALUnit::Stop() error : %x\n", error);
}
