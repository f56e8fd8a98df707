#include "tests/support/app/FrameClock.h"

#include "engine/platform/input/VtTimer.h"
#include "game/foundation/ui/TimeManager.h"
#include "port/core/Clock.h"

namespace testsupport {

FrameClock::FrameClock()
{
    port::Clock::SetMonotonicSource([this] { return m_now; });
    VtTimer::Initialize();
    // Settles the timer at the start time so the first frame lasts exactly its seconds.
    VtTimer::Tick();
}

FrameClock::~FrameClock()
{
    port::Clock::SetMonotonicSource({});
}

void FrameClock::Frame(double seconds)
{
    m_now += seconds;
    VtTimer::Tick();
    TimeManager::GetInstance()->Tick();
}

void FrameClock::Frames(int count, double seconds)
{
    for (int i = 0; i < count; ++i)
        Frame(seconds);
}

} // namespace testsupport
