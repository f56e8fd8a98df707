#pragma once
// What an application driver drives: the application object. Every call comes on the
// main thread. Ticks reach the display links (DisplayLink), not the client.

#include "port/app/AppEvent.h"

#include <vector>

namespace port {

struct TouchPoint;

class AppClient {
  public:
    virtual ~AppClient() = default;

    // Once, after the driver made its GL surface active and current on this thread.
    virtual void Launch() = 0;
    // One touch event: every touch on the view, `phase` being the phase it reports.
    virtual void Touches(int phase, const std::vector<TouchPoint>& touches) = 0;
    virtual void HandleAppEvent(AppEvent event) = 0;
    // Runs the tasks waiting in the main-thread queue (MainThreadQueue::RunPending),
    // at a point where the application's objects may be touched.
    virtual void RunMainThreadTasks() = 0;
    // Returns when no frame is running.
    virtual void WaitFrameIdle() = 0;
};

} // namespace port
