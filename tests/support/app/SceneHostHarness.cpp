#include "tests/support/app/SceneHostHarness.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/platform/input/VtTimer.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "engine/scene/VantrelSceneLogo.h"
#include "engine/scene/VantrelSceneManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "port/app/TouchPoint.h"
#include "port/core/Clock.h"
#include "port/gl/GlSurface.h"
#include "tests/support/sprites/SpriteFixtureBundle.h"

#include <thread>

namespace testsupport {

SceneHostHarness::SceneHostHarness()
{
    SpriteFixtureBundle::Write(m_roots.Bundle());
    port::Clock::SetMonotonicSource([this] { return m_now; });
    VtTimer::Initialize();
    VtTimer::Tick();
    UserDataManager::Initialize();
    UserDataManager::GetInstance()->GetOptions()->languageIndex = 0;
    VantrelSceneLogo::GetInstance();
    RXProjectSceneMain::GetInstance();
    VtDebug_Enable(1);
}

SceneHostHarness::~SceneHostHarness() { port::Clock::SetMonotonicSource({}); }

void SceneHostHarness::Start(int sceneId) { VantrelSceneManager::GetInstance()->Scene_Set(sceneId, false, true); }

void SceneHostHarness::Frame()
{
    m_now += kFrameSeconds;
    port::GlSurface* surface = port::GlSurface::Active();
    surface->ReleaseCurrent();
    std::thread frame([] { VantrelSceneManager::GetInstance()->UpdateFrame(); });
    frame.join();
    surface->MakeCurrent();
    ++m_frames;
}

void SceneHostHarness::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        Frame();
}

void SceneHostHarness::Tap(double x, double y)
{
    port::TouchPoint point;
    point.x = x;
    point.y = y;
    VtTouch_Dispatch(0, {point});
    VantrelSceneManager::GetInstance()->Event_Touch();
}

std::vector<uint8_t> SceneHostHarness::Pixels() { return m_gl.ReadPixels(); }

Rgba SceneHostHarness::PixelAt(double x, double y) { return m_gl.LogicalPixelAt(x, y); }

} // namespace testsupport
