/*
 * Brings up the engine scenes for a test on top of the members' folders, publisher services and GL
 * context. The constructor writes the sprites and readies the player record before it touches the
 * scene singletons; Start then queues a scene, and frames and taps drive it.
 */
#include "tests/support/app/SceneHostHarness.h"

#include "engine/platform/input/VtTouch.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "engine/scene/VantrelSceneLogo.h"
#include "engine/scene/VantrelSceneManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/ServerList.h"
#include "port/app/TouchPoint.h"
#include "tests/support/sprites/SpriteFixtureBundle.h"

namespace testsupport {

SceneHostHarness::SceneHostHarness()
{
    SpriteFixtureBundle::Write(m_roots.Bundle());
    UserDataManager::Initialize();
    // Pins the language, so that texts do not depend on the machine; the options exist only once
    // Initialize has run.
    UserDataManager::GetInstance()->GetOptions()->languageIndex = 0;
    VantrelSceneLogo::GetInstance();
    RXProjectSceneMain::GetInstance();
    VtDebug_Enable(1);
}

void SceneHostHarness::Start(int sceneId)
{
    VantrelSceneManager::GetInstance()->Scene_Set(sceneId, false, true);
}

void SceneHostHarness::UseOnlyGameServer(const std::string& gameBase)
{
    ServerList* servers = ServerList::GetInstance();
    servers->Clear();
    servers->AddServer(0, gameBase.c_str(), 0);
}

void SceneHostHarness::TapAcrossFrames(double x, double y)
{
    // Phase 0 puts the finger down and 3 lifts it. The frame after each lets a button see the
    // press before the release.
    for (int phase : {0, 3}) {
        port::TouchPoint point;
        point.x = point.previousX = x;
        point.y = point.previousY = y;
        point.phase = phase;
        VtTouch_Dispatch(phase, {point});
        VantrelSceneManager::GetInstance()->Event_Touch();
        Frame();
    }
}

std::vector<uint8_t> SceneHostHarness::Pixels()
{
    return m_gl.ReadPixels();
}

Rgba SceneHostHarness::PixelAt(double x, double y)
{
    return m_gl.LogicalPixelAt(x, y);
}

} // namespace testsupport
