#pragma once
// The parameters of one particle burst: 23 signed 16-bit little-endian values (46 bytes).
// Angles in degrees, times in emitter steps, alpha in percent, distances in logical units;
// a "spread" widens its value by a random amount in [-spread, spread).

#include <array>
#include <cstdint>

struct ParticleEmitterDesc {
    static constexpr int kByteSize = 46;
    static constexpr int kStoredCount = 2;
    using Bytes = std::array<uint8_t, kByteSize>;
    // The lottery's two bursts: a stream of about 5 a step, and all 32 at once.
    static const std::array<Bytes, kStoredCount> kStored;

    static ParticleEmitterDesc FromBytes(const uint8_t* bytes);

    int16_t angleSpread = 0;
    int16_t baseAngle = 0;
    // Emit on steps that are multiples of this; 0 = every step.
    int16_t emissionPeriod = 0;
    int16_t burstSpread = 0;
    int16_t burstSize = 0;
    // Particles the emitter owns, and the total it emits in its life.
    int16_t slotCount = 0;
    int16_t areaWidth = 0;
    int16_t areaHeight = 0;
    int16_t lifeSpread = 0;
    int16_t life = 0;
    int16_t speed = 0;
    int16_t speedJitter = 0;
    int16_t gravityX = 0;
    int16_t gravityY = 0;
    // 1 or 2: alpha falls by the fade step each step; others: no fading.
    int16_t fadeMode = 0;
    int16_t endAlpha = 0;
    int16_t endAlphaSpread = 0;
    int16_t startAlpha = 0;
    int16_t startAlphaSpread = 0;
    // 0 grows, 1 shrinks, others: one of the two at random per particle.
    int16_t spinDirection = 0;
    int16_t spinSpeed = 0;
    int16_t spinSpeedSpread = 0;
    int16_t transformFlag = 0;
};
