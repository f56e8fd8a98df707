/*
 * Start resets the counters and takes the starting marks; Note then counts side messages and Check
 * adds up time until the call ends.
 */
#include "port/ui/web/WebRendererCallBudget.h"

#include <algorithm>

namespace port {
namespace ui {

void WebRendererCallBudget::Start(const Limits& limits, double rendererCpuSeconds, double now)
{
    m_limits = limits;
    // CPU time runs on over the renderer's whole life, so each call is measured from this mark.
    m_cpuAtStart = rendererCpuSeconds;
    m_lastTurn = now;
    m_waited = 0;
    m_logLines = 0;
    m_wanted = 0;
}

bool WebRendererCallBudget::Note(WebRendererMessage::Kind kind)
{
    if (kind == WebRendererMessage::Kind::Log)
        return ++m_logLines <= WebRendererMessage::kMaxLogLinesACall;
    if (kind == WebRendererMessage::Kind::Wanted)
        return ++m_wanted <= WebRendererMessage::kMaxPicturesAPage;
    return true;
}

WebRendererCallBudget::Verdict WebRendererCallBudget::Check(double rendererCpuSeconds, double now)
{
    // A turn of 3 s adds 0.25 s; a clock reading earlier than the last adds 0.
    m_waited += std::clamp(now - m_lastTurn, 0.0, kMaxTurnSeconds);
    m_lastTurn = now;
    if (rendererCpuSeconds - m_cpuAtStart > m_limits.cpuSeconds)
        return Verdict::CpuPassed;
    if (m_waited > m_limits.backstopSeconds)
        return Verdict::BackstopPassed;
    return Verdict::Within;
}

} // namespace ui
} // namespace port
