#pragma once
// Runs the program's frames the way the application does: the main-thread queue (transfer
// statuses, bridge events) runs between frames under the frame lock, then one frame goes
// through the scene manager on the driver's frame thread, with the GL context handed over, while an
// injected monotonic clock moves by the frame's step, 1/60 s unless a test asks for longer
// frames (and, when asked, the real clock with it). Taps arrive between frames. The calling
// thread plays the main thread and holds the GL context between frames. No GoogleTest here.

#include "tests/support/app/FingerTrail.h"
#include "tests/support/app/FrameThread.h"
#include "tests/support/app/WaitLimit.h"

namespace testsupport {

class HostDriver {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    HostDriver();
    // Gives the clock back to the system.
    ~HostDriver();
    HostDriver(const HostDriver&) = delete;
    HostDriver& operator=(const HostDriver&) = delete;

    // The pending main-thread tasks, then one frame of `seconds` (a busy machine's frames are
    // longer than 1/60 s).
    void Frame(double seconds = kFrameSeconds);
    // From now on each frame first waits (at most kWaitLimitSeconds) until every started
    // game-server transfer has delivered its status, so a reply reaches the frame after its send.
    void WaitForTransfers(bool on) { m_waitForTransfers = on; }
    // Waits (at most kWaitLimitSeconds, then says so on standard error) until every started
    // game-server transfer has delivered its status, running main-thread tasks meanwhile.
    void AwaitTransfers();
    void Frames(int count, double seconds = kFrameSeconds);
    // Moves the injected clocks on by a frame's step without running a frame.
    void AdvanceClock(double seconds = kFrameSeconds) { m_now += seconds; }
    // The pending main-thread tasks only; returns how many ran.
    int RunMainThreadTasks();
    // A touch that begins and ends at a logical point, as the main thread delivers it.
    void Tap(double x, double y);
    // One finger's report (phase 0 began, 1 moved, 3 ended) at a logical point; the finger's
    // previous point is where its last report left it.
    void Touch(int finger, int phase, double x, double y);
    // From now on the real clock starts at `epochSeconds` and moves with the injected time.
    void InjectRealTime(double epochSeconds);

    int FrameCount() const { return m_frames; }
    // The injected monotonic time.
    double Now() const { return m_now; }

  private:
    static constexpr int kFingers = 10;

    double m_now = 1000.0;
    FingerTrail m_fingers[kFingers];
    bool m_waitForTransfers = false;
    int m_frames = 0;
    FrameThread m_frameThread;
};

} // namespace testsupport
