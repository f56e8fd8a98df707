/*
 * Owns the running effects through raw pointers and deletes them itself, after calling Release.
 * AddRain appends an effect, UpdateAll advances and drops the empty ones, and DrawAll draws in the
 * order they were added.
 */
#include "game/foundation/ui/ParticleManager.h"

#include "engine/platform/system/VtRandom.h"
#include "game/foundation/ui/ParticleRain.h"

namespace {

constexpr int kRainDrops = 30;
constexpr float kRainInterval = 1.0f;

} // namespace

ParticleManager* ParticleManager::GetInstance()
{
    static ParticleManager* instance = new ParticleManager();
    return instance;
}

ParticleManager::ParticleManager()
{
    VtRandom::SeedWithTime();
}

bool ParticleManager::AddRain(int kind)
{
    if (kind != kRain)
        return false;
    ParticleRain* rain = new ParticleRain();
    rain->Init(kRainDrops, kRainInterval, true);
    m_objects.push_back(rain);
    return true;
}

void ParticleManager::UpdateAll()
{
    for (size_t i = 0; i < m_objects.size();) {
        ParticleObject* object = m_objects[i];
        object->Update();
        // Tested after Update because a new rain holds no drops until its first update spawns one.
        // After an erase the next effect moves into index i, so i must not advance.
        if (object->GetElementCount() == 0) {
            object->Release();
            delete object;
            m_objects.erase(m_objects.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

void ParticleManager::DrawAll()
{
    for (ParticleObject* object : m_objects)
        object->Draw();
}

void ParticleManager::Clear()
{
    for (ParticleObject* object : m_objects) {
        object->Release();
        delete object;
    }
    m_objects.clear();
}
