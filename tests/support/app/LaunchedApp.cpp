#include "tests/support/app/LaunchedApp.h"

#include "engine/scene/VantrelSceneManager.h"
#include "tests/support/app/recorders/RecordingScene.h"

namespace testsupport {

LaunchedApp::LaunchedApp(int width, int height)
    : host(width, height)
    , firstScene(new RecordingScene(&log, 0, "First"))
{
    VantrelSceneManager::GetInstance()->Scene_Register(firstScene);
    host.Run(app);
}

void LaunchedApp::Frame()
{
    log.NextFrame();
    host.Tick();
    host.WaitFrameIdle();
}

} // namespace testsupport
