#pragma once
// What one call of a page renderer may take before its reply: the renderer's own CPU time
// (its work on the page, however busy the machine is), a generous wall-clock backstop for a
// renderer that waits instead of working, and a call's worth of messages besides the reply
// (the pictures a page asks for, the log lines it writes). The backstop counts each of the
// game's turns for at most kMaxTurnSeconds, so a stall of the game's own is not counted
// against the renderer.
// Contract: main thread.

#include "port/ui/web/WebRendererMessage.h"

namespace port {
namespace ui {

class WebRendererCallBudget {
  public:
    // A turn of the game longer than this counts as this long.
    static constexpr double kMaxTurnSeconds = 0.25;

    enum class Verdict { Within, CpuPassed, BackstopPassed };
    struct Limits {
        double cpuSeconds = 0;
        double backstopSeconds = 0;
    };

    // A call starts: the renderer's CPU time so far, and the monotonic clock.
    void Start(const Limits& limits, double rendererCpuSeconds, double now);
    // A message of the call that is not its reply; false once the call has sent more than
    // its worth of that kind.
    bool Note(WebRendererMessage::Kind kind);
    // At a turn of the game while the call's reply is awaited.
    Verdict Check(double rendererCpuSeconds, double now);

  private:
    Limits m_limits;
    double m_cpuAtStart = 0;
    double m_lastTurn = 0;
    double m_waited = 0;
    int m_logLines = 0;
    int m_wanted = 0;
};

} // namespace ui
} // namespace port
