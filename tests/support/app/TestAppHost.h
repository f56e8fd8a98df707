#pragma once
// The test driver: an offscreen GL surface (active, not current on the calling thread)
// and manual control of everything a real driver does on its own: display refreshes,
// the main-thread queue, touches and application events. The calling thread plays the
// main thread (bound as such). Run() launches a client; the deliveries then go to it.

#include "port/app/AppDriver.h"
#include "port/app/AppEvent.h"
#include "port/app/TouchPoint.h"

#include <functional>
#include <memory>
#include <vector>

namespace port {
class AppClient;
class EglPbufferContext;
} // namespace port

namespace testsupport {

class TestAppHost : public port::AppDriver {
  public:
    // Screen of that size in points at that many pixels per point.
    explicit TestAppHost(int width = 1136, int height = 640, double scale = 1.0);
    // Waits for a running frame, then drops the surface.
    ~TestAppHost() override;

    // Launches the client with the surface current, then releases it. Returns 0.
    // The client must outlive the host.
    int Run(port::AppClient& client) override;

    // One display refresh: ticks the display links (which may start a frame thread).
    void Tick();
    void PostToMain(std::function<void()> task);
    // Hands the pending tasks to the client, as a driver's loop does. Returns true when
    // there were any.
    bool RunPendingMainTasks();
    // One touch event whose touches all report `phase`; without a client it goes
    // straight to the touch table.
    void InjectTouch(int phase, std::vector<port::TouchPoint> touches);
    // Needs a launched client; also posts the event's notification, as drivers do.
    void SendAppEvent(port::AppEvent event);
    // Returns when the client runs no frame.
    void WaitFrameIdle();
    // Runs exactly one frame of the scene manager on a helper thread and joins it,
    // without the display link.
    void SyncFrame();

    port::EglPbufferContext& Surface() { return *m_surface; }

  private:
    std::unique_ptr<port::EglPbufferContext> m_surface;
    port::AppClient* m_client = nullptr;
};

} // namespace testsupport
