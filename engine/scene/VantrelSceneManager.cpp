/*
 * Brings up the scene system at program start and supplies the device identifier. StartFirstScene
 * initialises the player data before LoadDeviceId writes into it, and only then selects scene 0.
 * An identifier found in the keychain is reused; otherwise a new one is made and stored, so the
 * next start finds it.
 */
#include "engine/scene/VantrelSceneManager.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/device/VtKeyChain.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtEngine.h"
#include "game/foundation/player/UserDataManager.h"

#include <cstdlib>

namespace {

constexpr const char* kKeyChainService = "Glimmerfolk";
constexpr const char* kKeyChainAccount = "UUID";

} // namespace

namespace {

VantrelSceneManager* g_instance = nullptr;

} // namespace

VantrelSceneManager* VantrelSceneManager::GetInstance()
{
    if (!g_instance)
        g_instance = new VantrelSceneManager();
    return g_instance;
}

void VantrelSceneManager::DeleteInstance()
{
    // The engine's pointer is cleared before the delete so that it is not left dangling, but only
    // if it refers to this manager.
    if (VtEngine_GetSceneManager() == g_instance)
        VtEngine_SetSceneManager(nullptr);
    delete g_instance;
    g_instance = nullptr;
}

VantrelSceneManager::VantrelSceneManager()
{
    SetMasterSwitch(false);
    VtDebug_Enable(0);
}

void VantrelSceneManager::StartFirstScene()
{
    UserDataManager::Initialize();
    LoadDeviceId();
    Scene_Set(0, false, true);
}

void VantrelSceneManager::LoadDeviceId()
{
    UserDataManager* userData = UserDataManager::GetInstance();
    VtKeyChain* keyChain = VtKeyChain::GetInstance();
    if (keyChain->Password_Exist(kKeyChainService, kKeyChainAccount)) {
        userData->SetDeviceId(keyChain->Password_Get(kKeyChainService, kKeyChainAccount));
        return;
    }
    char* uuid = VtDevice_CreateUUID();
    if (!uuid) {
        VtDebug_Log("VantrelSceneManager : no device identifier could be made");
        return;
    }
    userData->SetDeviceId(uuid);
    std::free(uuid);
    // Read back from the player data because uuid has already been freed.
    keyChain->Password_Set(kKeyChainService, kKeyChainAccount, userData->GetDeviceId());
}
