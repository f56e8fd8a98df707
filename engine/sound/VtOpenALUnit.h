#pragma once
// One loaded sound effect: an OpenAL buffer with the decoded PCM of the file and one or
// more sources, so the sound can overlap itself up to its number of sources. A file that
// does not decode still loads, with an empty buffer that plays silence.

#include <AL/al.h>

class VtOpenALUnit {
  public:
    VtOpenALUnit() = default;
    // Stops and frees the sources and the buffer.
    ~VtOpenALUnit();
    VtOpenALUnit(const VtOpenALUnit&) = delete;
    VtOpenALUnit& operator=(const VtOpenALUnit&) = delete;

    // 1 when loaded, 0 when the file is found nowhere.
    int Load(const char* name);
    void SourceCount_Set(int count);
    int SourceCount_Get() const { return m_sourceCount; }
    // Clamped to 0..1; each source's gain becomes min + volume x (max - min).
    void Volume_Set(double volume);
    double Volume_Get() const { return m_volume; }
    // Starts the first source that is not playing; none when all play.
    void Play();
    bool IsPaused(int source);
    bool IsPlaying(int source);
    void PlayOffset_Set(double seconds);
    void Loop_Set(bool loop);
    void Stop();

    const char* FileName_Get() const { return m_fileName; }
    ALuint Source_Get(int index) const { return m_sources[index]; }

  private:
    // Full path of the sound file (documents first), or null with a log line.
    static char* ResolvePath(const char* name);
    void FillBuffer(const char* path);
    ALint SourceState(int source) const;
    void CheckError(const char* what);

    char* m_fileName = nullptr;
    ALuint m_buffer = 0;
    int m_sourceCount = 0;
    ALuint* m_sources = nullptr;
    double m_volume = 1.0;
    int m_loop = 0;
    double m_pendingOffset = 0.0;
};
