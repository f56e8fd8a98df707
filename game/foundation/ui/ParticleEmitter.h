#pragma once
// A burst of copies of one sprite symbol thrown out from a point. The owner creates it
// with a descriptor and a symbol, then updates and draws it every frame until it is
// finished. Particles step about 13 times a second whatever the frame rate; a step
// allocates nothing. Frame thread only.

#include "game/foundation/ui/ParticleEmitterDesc.h"

#include <memory>

struct Particle;
struct VtSpriteNImage;
struct VtSpriteNLayer;
struct VtSpriteNSymbol;

class ParticleEmitter {
  public:
    ParticleEmitter();
    ~ParticleEmitter();
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    // Releases any earlier burst and starts a new one at (x, y); a null symbol starts nothing.
    void Create(const ParticleEmitterDesc& desc, double x, double y, const VtSpriteNSymbol* symbol);
    // Starts the burst again once it has finished.
    void Restart();
    void Update();
    void Draw() const;
    bool IsFinished() const { return !m_active; }
    void Release();

    // Read access for tests and tools.
    int GetSlotCount() const { return m_slotCount; }
    const Particle& GetParticle(int slot) const;
    int GetEmittedCount() const { return m_emittedCount; }
    int GetLiveCount() const;
    int GetStepCount() const { return m_stepCount; }

  private:
    void ResetParticles();
    void Step();
    void MoveParticle(Particle& particle, VtSpriteNLayer& record) const;
    void Emit();
    bool AllParticlesDead() const { return m_stepCount > m_lastDeathStep; }
    void RefreshRecords();
    static void RefreshRecord(const Particle& particle, VtSpriteNLayer& record);
    static int StepsPerUpdateDivisor();

    std::unique_ptr<Particle[]> m_particles;
    std::unique_ptr<VtSpriteNLayer[]> m_records;
    // The symbol with its rotation centre in the middle; the records point at it.
    std::unique_ptr<VtSpriteNSymbol> m_symbol;
    ParticleEmitterDesc m_desc;
    bool m_active = false;
    int m_stepCount = 0;
    int m_perEmission = 0;
    int m_emittedCount = 0;
    int m_frameCounter = 0;
    float m_symbolWidth = 0.0f;
    float m_symbolHeight = 0.0f;
    float m_x = 0.0f;
    float m_y = 0.0f;
    VtSpriteNImage* m_image = nullptr;
    int m_slotCount = 0;
    // -1 before creation, 1 after.
    int m_drawMode = -1;
    int m_lastDeathStep = 1;
};
