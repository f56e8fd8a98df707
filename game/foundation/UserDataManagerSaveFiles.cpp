// The player record's local save files.
#include "game/foundation/UserDataManager.h"

namespace {
constexpr const char* kPrivateXml = "rx_private.xml";
constexpr const char* kPushIdFile = "rx_cvnGCM.dat";
} // namespace

bool UserDataManager::Save()
{
    return true;
}

bool UserDataManager::LoadPrivateXml()
{
    // With no private file, the language is taken from the device, and false tells the caller that
    // nothing was found.
    if (!SaveFileExists(kPrivateXml)) {
        ApplyDeviceLanguage();
        return false;
    }
    return true;
}

void UserDataManager::LoadPrivateData() {}

void UserDataManager::LoadSoftData() {}

bool UserDataManager::LoadSupportCooldowns()
{
    // Emptied first, so cooldowns already in memory do not outlive this call.
    m_supportCooldowns.clear();
    return false;
}

void UserDataManager::DeletePushIdFile()
{
    DeleteSaveFile(kPushIdFile);
}
