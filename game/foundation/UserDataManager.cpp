/*
 * Gives access to the single player record and stores the device identifier in a fixed buffer.
 */
#include "game/foundation/UserDataManager.h"

#include <cstring>

UserDataManager* UserDataManager::GetInstance()
{
    static UserDataManager* instance = new UserDataManager();
    return instance;
}

void UserDataManager::Initialize()
{
    GetInstance();
}

void UserDataManager::SetDeviceId(const char* deviceId)
{
    // Clearing the whole buffer and copying one byte less than its size keeps the text terminated;
    // a null identifier leaves it empty.
    std::memset(m_deviceId, 0, sizeof m_deviceId);
    if (deviceId)
        std::strncpy(m_deviceId, deviceId, sizeof m_deviceId - 1);
}
