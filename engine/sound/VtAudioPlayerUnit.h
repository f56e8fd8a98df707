#pragma once
// One music or long sound played through the platform audio player, by file name. A file
// the bundle does not have (or that cannot be opened) gives a unit without a player;
// playing and stopping it then do nothing.

namespace port {
class AudioPlayer;
}

class VtAudioPlayerUnit {
  public:
    VtAudioPlayerUnit() = default;
    ~VtAudioPlayerUnit();
    VtAudioPlayerUnit(const VtAudioPlayerUnit&) = delete;
    VtAudioPlayerUnit& operator=(const VtAudioPlayerUnit&) = delete;

    // Gets a player from table 0 when the unit has none, then preloads its buffers.
    void Prepare(const char* name);
    // `loops` extra plays, or until stopped when `endless` is 1.
    void Play(const char* name, int loops, int endless);
    void Start();
    // Stops and rewinds to time 0.
    void Stop();
    // Releases the player in table 0 and forgets it and the name.
    void Release();
    // Stores both and sets the player's volume to master x volume.
    void SetVolume(double masterVolume, double volume);

    const char* FileName_Get() const { return m_fileName; }
    port::AudioPlayer* Player_Get() const { return m_player; }

  private:
    char* m_fileName = nullptr;
    port::AudioPlayer* m_player = nullptr;
    double m_volume = 1.0;
    double m_masterVolume = 1.0;
    int m_loopCount = 0;
    int m_endless = 0;
    double m_startDelay = 0.0;
};
