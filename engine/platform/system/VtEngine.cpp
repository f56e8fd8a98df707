/*
 * Keeps three process-wide pointers, which it neither owns nor deletes, and starts the subsystems
 * in a fixed order. The view handles are stored before the first subsystem starts, so their
 * getters already answer during start-up, while the scene manager stays null until
 * VtEngine_SetSceneManager is called.
 */
#include "engine/platform/system/VtEngine.h"

#include "engine/graphics/VtGraphic2D.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTimer.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/platform/net/VtSocketClient.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtRandom.h"
#include "engine/sound/VtAudioPlayerManager.h"
#include "engine/sound/VtAudioPlayerTable.h"

namespace {
VantrelViewController* g_viewController = nullptr;
VantrelView* g_view = nullptr;
VtSceneManager* g_sceneManager = nullptr;
} // namespace

void VtEngine_Initialize(VantrelViewController* viewController, VantrelView* view)
{
    g_sceneManager = nullptr;
    g_viewController = viewController;
    g_view = view;

    VtDevice_Initialize();
    VtDebug_Initialize();
    VtAudioPlayerTable_Initialize();
    VtGraphic2D::GetInstance();
    VtTimer::Initialize();
    // Seeded before VtSocketClient::Initialize, which draws its first key from VtRandom.
    VtRandom::SeedWithTime();
    VtTouch_Reset();
    VtAudioPlayerManager::GetInstance();
    VtSocketClient::Initialize();
}

VantrelViewController* VtEngine_GetViewController()
{
    return g_viewController;
}
VantrelView* VtEngine_GetView()
{
    return g_view;
}
VtSceneManager* VtEngine_GetSceneManager()
{
    return g_sceneManager;
}
void VtEngine_SetSceneManager(VtSceneManager* manager)
{
    g_sceneManager = manager;
}
