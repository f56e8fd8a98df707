#pragma once
// Runs the application with no display: an EGL pbuffer of the window size is the
// active GL surface, at the options' scale. Each refresh waits for the frame it started, so frames
// run back to back, and the monotonic clock advances one 60 Hz refresh per frame: a run
// of N frames shows what N refreshes of a display would, however fast they render.
// After `frames` refreshes (or a quit request) the run ends with a will-terminate event;
// the last frame is then written as PNG when a screenshot file was asked for.
// Exit status 1 when the GL surface or the screenshot fails.

#include "port/app/AppDriver.h"
#include "port/app/AppOptions.h"

namespace port {

class GlSurface;

class OffscreenDriver : public AppDriver {
  public:
    explicit OffscreenDriver(const AppOptions& options);

    int Run(AppClient& client) override;

  private:
    void RunFrames(AppClient& client);
    bool WriteScreenshot(GlSurface& surface) const;

    AppOptions m_options;
};

} // namespace port
