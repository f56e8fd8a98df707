#pragma once
// The process-wide list of running particle effects, emptied at every game-scene switch.
// Frame thread only.

#include <vector>

class ParticleObject;

class ParticleManager {
  public:
    static constexpr int kRain = 1;

    // Created on first use (seeding the random generator with the time), never destroyed.
    static ParticleManager* GetInstance();
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

    // Kind 1 starts a continuous rain of at most 30 drops; other kinds add nothing (false).
    bool AddRain(int kind);
    // Updates every effect; one left without elements is released and removed.
    void UpdateAll();
    void DrawAll();
    // Releases and deletes every effect.
    void Clear();

    int GetCount() const { return static_cast<int>(m_objects.size()); }
    ParticleObject* GetObject(int index) const { return m_objects[index]; }

  private:
    ParticleManager();

    std::vector<ParticleObject*> m_objects;
};
