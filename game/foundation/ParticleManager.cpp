/*
 * Returns the single effect list, created at the first request.
 */
#include "game/foundation/ParticleManager.h"

ParticleManager* ParticleManager::GetInstance()
{
    static ParticleManager* instance = new ParticleManager();
    return instance;
}

