#include "engine/graphics/StringManager.h"

StringManager* StringManager::GetInstance()
{
    static StringManager* instance = new StringManager();
    return instance;
}

StringManager::StringManager() = default;

StringManager::~StringManager() = default;

void StringManager::ReleaseAll() { m_units.clear(); }
