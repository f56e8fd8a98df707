#include "tests/support/app/SceneHostHarness.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "engine/scene/VantrelSceneLogo.h"
#include "engine/scene/VantrelSceneManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "tests/support/sprites/SpriteFixtureBundle.h"

namespace testsupport {

SceneHostHarness::SceneHostHarness()
{
    SpriteFixtureBundle::Write(m_roots.Bundle());
    UserDataManager::Initialize();
    UserDataManager::GetInstance()->GetOptions()->languageIndex = 0;
    VantrelSceneLogo::GetInstance();
    RXProjectSceneMain::GetInstance();
    VtDebug_Enable(1);
}

void SceneHostHarness::Start(int sceneId) { VantrelSceneManager::GetInstance()->Scene_Set(sceneId, false, true); }

std::vector<uint8_t> SceneHostHarness::Pixels() { return m_gl.ReadPixels(); }

Rgba SceneHostHarness::PixelAt(double x, double y) { return m_gl.LogicalPixelAt(x, y); }

} // namespace testsupport
