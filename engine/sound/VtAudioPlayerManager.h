#pragma once
// The engine sound manager for music and long sounds: a locked list of audio-player units
// by file name with play, stop and delete, plus the device vibration.

template <typename T> class VtLinkedListTemplateP;
class VtAudioPlayerUnit;

class VtAudioPlayerManager {
  public:
    static VtAudioPlayerManager* GetInstance();
    // Frees every unit and the manager; the next GetInstance makes a fresh one.
    static void DeleteInstance();
    ~VtAudioPlayerManager();

    // The unit of that name; a missing one is made, put at the front and prepared.
    VtAudioPlayerUnit* Unit_Get(const char* name);
    // The unit of that name, or null; never makes one.
    VtAudioPlayerUnit* Find(const char* name);
    void Play(const char* name, int loops, int endless);
    // Makes the unit when missing, so a name never played ends up stopped at time 0.
    void Stop(const char* name);
    void Delete(const char* name);
    void Vibrate();
    int UnitCount_Get() const;

  private:
    VtAudioPlayerManager();

    VtLinkedListTemplateP<VtAudioPlayerUnit>* m_units;
    double m_masterVolume = 1.0;
};
