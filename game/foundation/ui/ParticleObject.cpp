/*
 * Holds the set-up common to the falling effects; Init only stores the limits and start time and
 * spawns nothing.
 */
#include "game/foundation/ui/ParticleObject.h"

#include "game/foundation/ui/RainDrop.h"
#include "game/foundation/ui/TimeManager.h"

ParticleObject::ParticleObject() = default;

// Defined here because destroying the element list needs the full RainDrop type.
ParticleObject::~ParticleObject() = default;

void ParticleObject::Init(int32_t maxCount, float interval, bool continuous)
{
    m_maxCount = maxCount;
    m_interval = interval;
    m_startTime = static_cast<float>(TimeManager::GetInstance()->GetTotalTime());
    m_continuous = continuous;
    m_released = false;
}
