/*
 * Converts particle descriptors between their byte form and named fields, and holds the two stored
 * ones. Encode and ReadValue are inverses that use the low byte first, so they do not depend on
 * the byte order of the machine. The value arrays and the pointer table in FromBytes share one
 * field order, and a change to it must be made in all of them.
 */
#include "game/foundation/ui/ParticleEmitterDesc.h"

namespace {

constexpr int kValueCount = ParticleEmitterDesc::kByteSize / 2;

int16_t ReadValue(const uint8_t* bytes, int index)
{
    // The bytes 0x68 and 0x01 give 0x0168 = 360; the cast back to 16 signed bits turns 0xFFFF into
    // -1.
    const uint16_t low = bytes[index * 2];
    const uint16_t high = bytes[index * 2 + 1];
    return static_cast<int16_t>(low | (high << 8));
}

constexpr ParticleEmitterDesc::Bytes Encode(const int16_t (&values)[kValueCount])
{
    ParticleEmitterDesc::Bytes bytes{};
    for (int i = 0; i < kValueCount; ++i) {
        const uint16_t value = static_cast<uint16_t>(values[i]);
        bytes[i * 2] = static_cast<uint8_t>(value & 0xFF);
        bytes[i * 2 + 1] = static_cast<uint8_t>(value >> 8);
    }
    return bytes;
}

constexpr int16_t kStream[kValueCount] = {360, 0, 0, 5, 5, 32,  0,  0, 6,  12, 200, 100,
                                          0,   0, 1, 0, 0, 100, 50, 2, 15, 0,  1};
// Size 32 without spread asks for all 32 slots in the first step; one is already used by the
// emission at the start, so 31 follow.
constexpr int16_t kBurst[kValueCount] = {360, 0, 0, 0,  32, 32,  0,  0, 12, 24, 300, 150,
                                         0,   0, 1, 10, 10, 100, 10, 2, 20, 0,  1};

} // namespace

const std::array<ParticleEmitterDesc::Bytes, ParticleEmitterDesc::kStoredCount> ParticleEmitterDesc::kStored = {
    Encode(kStream), Encode(kBurst)};

// Reads all 46 bytes without a length check, so the caller must supply that many.
ParticleEmitterDesc ParticleEmitterDesc::FromBytes(const uint8_t* bytes)
{
    int16_t values[kValueCount];
    for (int i = 0; i < kValueCount; ++i)
        values[i] = ReadValue(bytes, i);
    ParticleEmitterDesc desc;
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
