#pragma once
// The whole application launched on the test driver: fresh bundle and home, a recording
// scene registered as scene 0 (the first scene), the application object launched.
// Frames run only when the test ticks.

#include "app/AppDelegate.h"
#include "tests/support/app/recorders/SceneEventLog.h"
#include "tests/support/app/TestAppHost.h"
#include "tests/support/app/TestRoots.h"

namespace testsupport {

class RecordingScene;

class LaunchedApp {
public:
    explicit LaunchedApp(int width = 1136, int height = 640);

    // One refresh, then waits for the frame it started; the log's frame number advances.
    void Frame();

    TestRoots roots;
    SceneEventLog log;
    AppDelegate app;
    TestAppHost host;
    RecordingScene* firstScene;
};

} // namespace testsupport
