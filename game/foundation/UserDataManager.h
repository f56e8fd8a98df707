#pragma once
// The player's data on the device. For now: initialisation and the device identifier.

#include <string>

class UserDataManager {
public:
    static UserDataManager* GetInstance();

    static void Initialize();
    // Keeps at most 62 characters of the identifier.
    void SetDeviceId(const char* deviceId);
    const char* GetDeviceId() const { return m_deviceId; }

private:
    UserDataManager() = default;

    char m_deviceId[63] = {};
};
