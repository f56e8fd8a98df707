/*
 * Turns 46-byte particle records into emitter descriptions and holds the stored records in that
 * same byte form. FromBytes reads the 16-bit values in order and assigns them to fields by
 * position, so the byte order of a record and the field table there must agree.
 */
#include "game/foundation/ParticleEmitterDesc.h"

namespace {

constexpr int kValueCount = ParticleEmitterDesc::kByteSize / 2;

// Joining the bytes by hand gives the same result on any processor: 0x68 and 0x01 make 360. The
// signed cast lets 0xFF 0xFF stand for -1.
int16_t ReadValue(const uint8_t* bytes, int index)
{
    const uint16_t low = bytes[index * 2];
    const uint16_t high = bytes[index * 2 + 1];
    return static_cast<int16_t>(low | (high << 8));
}

// Little-endian bytes of 23 values, spelled out as the values they hold.
#define PARTICLE_VALUE(v) static_cast<uint8_t>((v)&0xFF), static_cast<uint8_t>(((v) >> 8) & 0xFF)

} // namespace

const uint8_t ParticleEmitterDesc::kStored[kStoredCount][kByteSize] = {
    {PARTICLE_VALUE(360), PARTICLE_VALUE(0),   PARTICLE_VALUE(0),   PARTICLE_VALUE(5),  PARTICLE_VALUE(5),
     PARTICLE_VALUE(32),  PARTICLE_VALUE(0),   PARTICLE_VALUE(0),   PARTICLE_VALUE(6),  PARTICLE_VALUE(12),
     PARTICLE_VALUE(200), PARTICLE_VALUE(100), PARTICLE_VALUE(0),   PARTICLE_VALUE(0),  PARTICLE_VALUE(1),
     PARTICLE_VALUE(0),   PARTICLE_VALUE(0),   PARTICLE_VALUE(100), PARTICLE_VALUE(50), PARTICLE_VALUE(2),
     PARTICLE_VALUE(15),  PARTICLE_VALUE(0),   PARTICLE_VALUE(1)},
    {PARTICLE_VALUE(360), PARTICLE_VALUE(0),   PARTICLE_VALUE(0),   PARTICLE_VALUE(0),  PARTICLE_VALUE(32),
     PARTICLE_VALUE(32),  PARTICLE_VALUE(0),   PARTICLE_VALUE(0),   PARTICLE_VALUE(12), PARTICLE_VALUE(24),
     PARTICLE_VALUE(300), PARTICLE_VALUE(150), PARTICLE_VALUE(0),   PARTICLE_VALUE(0),  PARTICLE_VALUE(1),
     PARTICLE_VALUE(10),  PARTICLE_VALUE(10),  PARTICLE_VALUE(100), PARTICLE_VALUE(10), PARTICLE_VALUE(2),
     PARTICLE_VALUE(20),  PARTICLE_VALUE(0),   PARTICLE_VALUE(1)},
};

#undef PARTICLE_VALUE

// The caller must supply at least kByteSize readable bytes, as no length is checked.
ParticleEmitterDesc ParticleEmitterDesc::FromBytes(const uint8_t* bytes)
{
    int16_t values[kValueCount];
    for (int i = 0; i < kValueCount; ++i)
        values[i] = ReadValue(bytes, i);
    ParticleEmitterDesc desc;
    // Position in this table decides the meaning of a value, so entries can't be reordered freely.
    // In the first stored record, value 5 sets slotCount to 32 and value 9 sets life to 12.
    int16_t* fields[kValueCount] = {
        &desc.angleSpread, &desc.baseAngle,       &desc.emissionPeriod, &desc.burstSpread,      &desc.burstSize,
        &desc.slotCount,   &desc.areaWidth,       &desc.areaHeight,     &desc.lifeSpread,       &desc.life,
        &desc.speed,       &desc.speedJitter,     &desc.gravityX,       &desc.gravityY,         &desc.fadeMode,
        &desc.endAlpha,    &desc.endAlphaSpread,  &desc.startAlpha,     &desc.startAlphaSpread, &desc.spinDirection,
        &desc.spinSpeed,   &desc.spinSpeedSpread, &desc.transformFlag,
    };
    for (int i = 0; i < kValueCount; ++i)
        *fields[i] = values[i];
    return desc;
}
