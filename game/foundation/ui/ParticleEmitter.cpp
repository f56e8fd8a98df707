/*
 * Runs one burst of particles in fixed slots and draws them as textured quads. Create copies the
 * descriptor and symbol, allocates a particle and a draw record for each slot and emits the first
 * particle. Update turns frames into steps; a step moves the living particles, emits new ones and
 * ends the burst once the last recorded death has passed. Moving a particle also rebuilds its
 * record, and Draw reads only the records of living particles. m_drawMode shows whether a burst
 * was created, m_active whether it is still running.
 */
#include "game/foundation/ui/ParticleEmitter.h"

#include "engine/graphics/VtGraphic2D.h"
#include "engine/platform/input/VtTimer.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtMath.h"
#include "engine/platform/system/VtRandom.h"
#include "engine/sprite/BuildQuad.h"
#include "engine/sprite/VtSpriteNImage.h"
#include "engine/sprite/VtSpriteNLayer.h"
#include "engine/sprite/VtSpriteNManager.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/foundation/ui/Particle.h"

#include <algorithm>

#include <cmath>

namespace {

constexpr double kStepsPerSecond = 13.0;
constexpr int kMoveDivisor = 8;
constexpr int kQuadVertices = 6;
constexpr int kTriangleList = 2;
constexpr int kFullTurn = 360;

int FloorDiv(int value, int divisor)
{
    // Rounds down for negative values too: -1 / 8 gives -1, where plain integer division would
    // give 0.
    return static_cast<int>(std::floor(static_cast<double>(value) / divisor));
}

// Random in [-spread, spread).
int Spread(int spread)
{
    return VtRandom::Range(-spread, spread);
}

// Saturates at the 16-bit limits, so 40000 becomes 32767 instead of wrapping to a negative number.
int16_t Clamp16(int value)
{
    return static_cast<int16_t>(std::max(-32768, std::min(32767, value)));
}

} // namespace

ParticleEmitter::ParticleEmitter() = default;

ParticleEmitter::~ParticleEmitter()
{
    Release();
}

// Returns to the state before creation: draw mode -1 makes Update and Restart do nothing until the
// next Create. The image is only forgotten, not deleted, because the emitter does not own it.
void ParticleEmitter::Release()
{
    m_particles.reset();
    m_records.reset();
    m_symbol.reset();
    m_desc = ParticleEmitterDesc();
    m_active = false;
    m_stepCount = 0;
    m_perEmission = 0;
    m_emittedCount = 0;
    m_image = nullptr;
    m_slotCount = 0;
    m_drawMode = -1;
    m_lastDeathStep = 1;
}

int ParticleEmitter::StepsPerUpdateDivisor()
{
    // The number of frames per step, rounded down: 60 frames a second give 60 / 13 = 4. Below 13
    // frames a second it is 0, which Update has to handle.
    return static_cast<int>(VtTimer::GetFps() / kStepsPerSecond);
}

void ParticleEmitter::Create(const ParticleEmitterDesc& desc, double x, double y, const VtSpriteNSymbol* symbol)
{
    Release();
    if (!symbol) {
        VtDebug_Log("ParticleEmitter : no symbol");
        return;
    }
    VtRandom::SeedWithTime();
    m_desc = desc;
    m_image = VtSpriteNManager::GetInstance()->FindImageForSymbol(symbol);
    m_slotCount = std::max<int>(0, desc.slotCount);
    m_particles.reset(new Particle[m_slotCount]());
    // Emits at once, so the descriptor, the slot count and the particle array must be in place
    // before this call.
    ResetParticles();

    // The emitter's own copy lets the hot spot move to the middle without changing the caller's
    // symbol. The records keep a raw pointer to this copy, so it must live as long as they do.
    m_symbol.reset(new VtSpriteNSymbol(*symbol));
    m_symbolWidth = static_cast<float>(symbol->sourceRect.width);
    m_symbolHeight = static_cast<float>(symbol->sourceRect.height);
    m_symbol->hotSpot = VtPoint::Make(m_symbolWidth / 2.0, m_symbolHeight / 2.0);
    m_x = static_cast<float>(x);
    m_y = static_cast<float>(y);
    // A full counter makes the very first Update take a step instead of waiting.
    m_frameCounter = StepsPerUpdateDivisor();
    m_records.reset(new VtSpriteNLayer[m_slotCount]);
    for (int i = 0; i < m_slotCount; ++i)
        m_records[i].symbol = m_symbol.get();
    RefreshRecords();
    m_drawMode = 1;
    m_active = true;
}

void ParticleEmitter::Restart()
{
    if (m_drawMode != 1)
        return;
    // A burst that is still running keeps its particles and step count; only a finished one starts
    // from the beginning.
    if (!m_active) {
        ResetParticles();
        m_stepCount = 0;
    }
    m_active = true;
    m_frameCounter = StepsPerUpdateDivisor();
    RefreshRecords();
}

void ParticleEmitter::ResetParticles()
{
    // The slots must be cleared before Emit, which looks for a dead one and counts from the zeroed
    // totals. The particle emitted here belongs to step 0 and first moves in step 1.
    std::fill(m_particles.get(), m_particles.get() + m_slotCount, Particle());
    m_stepCount = 0;
    m_perEmission = 0;
    m_emittedCount = 0;
    m_lastDeathStep = 1;
    m_active = true;
    Emit();
}

void ParticleEmitter::RefreshRecords()
{
    for (int i = 0; i < m_slotCount; ++i)
        RefreshRecord(m_particles[i], m_records[i]);
}

void ParticleEmitter::RefreshRecord(const Particle& particle, VtSpriteNLayer& record)
{
    record.alpha = particle.alpha / 100.0f;
    record.rotation = particle.rotation;
    record.position = VtPoint::Make(particle.x, particle.y);
    BuildQuad(record);
}

const Particle& ParticleEmitter::GetParticle(int slot) const
{
    return m_particles[slot];
}

int ParticleEmitter::GetLiveCount() const
{
    return static_cast<int>(
        std::count_if(m_particles.get(), m_particles.get() + m_slotCount, [](const Particle& p) { return p.alive; }));
}

void ParticleEmitter::Update()
{
    if (m_drawMode != 1)
        return;
    ++m_frameCounter;
    const int divisor = StepsPerUpdateDivisor();
    if (m_frameCounter < divisor)
        return;
    // A counter of 4 with a divisor of 2 gives two steps, catching up when the divisor has fallen.
    // A divisor of 0 would divide by zero, so it counts as one step per frame.
    const int steps = divisor > 0 ? m_frameCounter / divisor : 1;
    m_frameCounter = 0;
    // Stops early when a step ends the burst, so no particles are emitted after the finish.
    for (int i = 0; i < steps && m_active; ++i)
        Step();
}

void ParticleEmitter::Step()
{
    // Moving comes before emitting, so a particle born in this step makes its first move in the
    // next one.
    for (int i = 0; i < m_slotCount; ++i)
        if (m_particles[i].alive)
            MoveParticle(m_particles[i], m_records[i]);
    ++m_stepCount;
    m_perEmission = m_desc.burstSize + Spread(m_desc.burstSpread);
    // The zero test must come first to avoid a remainder by zero. A period of 3 emits on steps 3,
    // 6 and 9; a random count of zero or less emits nothing.
    if (m_desc.emissionPeriod == 0 || m_stepCount % m_desc.emissionPeriod == 0)
        for (int i = 0; i < m_perEmission; ++i)
            Emit();
    // A particle emitted in step 3 with life 12 moves in steps 4 to 15, and the burst ends in step
    // 16, the first one past that death.
    if (AllParticlesDead())
        m_active = false;
}

void ParticleEmitter::MoveParticle(Particle& particle, VtSpriteNLayer& record) const
{
    const VtMath* math = VtMath::GetInstance();
    // The two axes draw their jitter separately, so the path wavers around the direction. Speed
    // 200 with jitter 100 gives 100 to 299, or 12 to 37 units a step after the division by 8.
    const int speedX = FloorDiv(particle.speed + Spread(m_desc.speedJitter), kMoveDivisor);
    const int speedY = FloorDiv(particle.speed + Spread(m_desc.speedJitter), kMoveDivisor);
    int x = particle.x + static_cast<int>(speedX * math->Cos(particle.direction));
    int y = particle.y + static_cast<int>(speedY * math->Sin(particle.direction));
    // The pull grows with age: gravity 8 adds 1 unit in the second move, 2 in the third and so on.
    if (particle.age > 0) {
        x += FloorDiv(particle.age * particle.gravityX, kMoveDivisor);
        y += FloorDiv(particle.age * particle.gravityY, kMoveDivisor);
    }
    particle.x = Clamp16(x);
    particle.y = Clamp16(y);
    const int spin = particle.spinDirection == 0 ? particle.spinStep : -particle.spinStep;
    // The remainder keeps the sign, so a shrinking rotation runs between -359 and 0 once it has
    // passed zero.
    particle.rotation = static_cast<int16_t>((particle.rotation + spin) % kFullTurn);
    if (m_desc.fadeMode == 1 || m_desc.fadeMode == 2)
        particle.alpha = static_cast<int16_t>(std::max(0, particle.alpha - particle.fadeStep));
    // The record is rebuilt after position, rotation and alpha are final, because Draw does not
    // look at those particle fields.
    RefreshRecord(particle, record);
    ++particle.age;
    // A particle of life n moves n times.
    if (particle.age >= particle.life)
        particle.alive = false;
}

void ParticleEmitter::Emit()
{
    // Caps the total over the whole burst, not the number alive, so slots freed by dead particles
    // do not prolong it.
    if (m_emittedCount >= m_slotCount)
        return;
    Particle* slot =
        std::find_if(m_particles.get(), m_particles.get() + m_slotCount, [](const Particle& p) { return !p.alive; });
    if (slot == m_particles.get() + m_slotCount)
        return;
    const ParticleEmitterDesc& d = m_desc;
    Particle& p = *slot;
    p.alive = true;
    p.variant = static_cast<uint8_t>(VtRandom::Range(0, 4));
    p.x = static_cast<int16_t>(VtRandom::Range(-d.areaWidth / 2, d.areaWidth / 2));
    p.y = static_cast<int16_t>(VtRandom::Range(-d.areaHeight / 2, d.areaHeight / 2));
    p.speed = d.speed;
    // The spread opens to one side of the base angle: base 90 with spread 30 gives 90 to 119.
    p.direction = Clamp16(d.baseAngle + VtRandom::Range(0, d.angleSpread));
    p.age = 0;
    // At least one step of life, which also keeps the fade division below from dividing by zero.
    p.life = Clamp16(std::max(1, d.life + Spread(d.lifeSpread)));
    p.gravityX = d.gravityX;
    p.gravityY = d.gravityY;
    p.alpha = Clamp16(d.startAlpha + Spread(d.startAlphaSpread));
    // Integer division drops the rest: from 100 to 0 in 12 steps the fade step is 8, so the last
    // move leaves alpha at 4.
    p.fadeStep = Clamp16((p.alpha - (d.endAlpha + Spread(d.endAlphaSpread))) / p.life);
    p.rotation = static_cast<int16_t>(VtRandom::Range(0, kFullTurn));
    p.spinStep = Clamp16(d.spinSpeed + Spread(d.spinSpeedSpread));
    p.spinDirection =
        (d.spinDirection == 0 || d.spinDirection == 1) ? d.spinDirection : static_cast<int16_t>(VtRandom::Range(0, 2));
    ++m_emittedCount;
    // Keeps the latest death of all emitted particles, so a short-lived one cannot end the burst
    // early.
    m_lastDeathStep = std::max(m_lastDeathStep, m_stepCount + p.life);
}

void ParticleEmitter::Draw() const
{
    if (!m_active || !m_image || !m_image->texture)
        return;
    VtGraphic2D* graphic = VtGraphic2D::GetInstance();
    VtGraphicStateStack& state = graphic->StateStack();
    state.Push();
    if (m_symbol->additive)
        state.AdditiveBlend_Set(1);
    state.AbsoluteColor_Set(1);
    // Particle positions are relative to the emitter point, so one translation places all the
    // quads.
    state.Translate_Set(m_x, m_y);
    for (int i = 0; i < m_slotCount; ++i) {
        if (!m_particles[i].alive)
            continue;
        state.Alpha_Set(m_records[i].alpha);
        graphic->Drawer().Image_DrawVertices(m_image->texture, kQuadVertices, m_records[i].vertices,
                                             m_symbol->texturePoints, kTriangleList);
    }
    if (m_symbol->additive)
        state.AdditiveBlend_Set(0);
    state.Pop();
}
