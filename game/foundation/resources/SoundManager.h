#pragma once
// Plays the game's sounds by number. Numbers and files come from a group of the sound list
// "soundresourcelist_iOS.xml"; loading a group replaces the whole table. A sound's type
// decides how it plays (music and long sounds through the audio player, effects through
// OpenAL) and the player's options whether it is heard. Effects load on their first play.
// Frame thread only.

#include <map>

class VtOpenAL;
struct SoundResource;

class SoundManager {
  public:
    static SoundManager* GetInstance();
    // Releases every sound and frees the table; the next GetInstance starts empty.
    static void DeleteInstance();

    // Releases everything, then reads the group from the downloaded list (save folder
    // "bin/"), else from the bundle root. A list that does not parse leaves the table empty.
    void LoadSoundGroup(const char* groupName);
    // Loads an effect now; true when loaded or when there is nothing to load.
    bool LoadSound(int id);
    // True when played or kept quiet by an option.
    bool PlaySound(int id);
    bool PlayCurrentBGM();
    void StopSound(int id);
    // Stops the current music and forgets it (-1).
    void StopBGM();
    void StopAllSounds();
    void UnloadSound(int id);
    // Stops the current music (keeping its id) and unloads every music and long sound.
    void ReleaseStreams();
    // Stops and unloads every sound and deletes every OpenAL sound.
    void ReleaseAll();
    void PreloadAll() {}
    void PreloadBattleSounds() {}

    int GetCurrentBGM() const { return m_currentBGM; }
    // The listed sound of that id, or null.
    const SoundResource* GetResource(int id) const;

  private:
    SoundManager();
    ~SoundManager();
    void ClearTable();
    void ReadList(const char* groupName);
    bool PlayStreamed(SoundResource* sound, int endless);

    VtOpenAL* m_openAL;
    std::map<int, SoundResource*> m_sounds;
    int m_currentBGM = -1;
};
