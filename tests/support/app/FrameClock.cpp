#include "tests/support/app/FrameClock.h"

#include "engine/platform/input/VtTimer.h"
#include "game/foundation/ui/TimeManager.h"
#include "port/core/Clock.h"
#include "tests/support/app/TestProgress.h"

namespace testsupport {

FrameClock::FrameClock()
{
    port::Clock::SetMonotonicSource([this] { return m_now; });
    RestartGameClock();
    VtTimer::Initialize();
    // Settles the timer at the start time so the first frame lasts exactly its seconds.
    VtTimer::Tick();
}

// The game clock outlives a test when several run in one process: it may be paused, scaled or
// in the middle of a slow motion. A frame long enough ends any slow motion; then it runs again
// at scale 1 from 0.
void FrameClock::RestartGameClock()
{
    constexpr double kBeyondAnySlowMotion = 1.0e6;
    TimeManager* clock = TimeManager::GetInstance();
    VtTimer::Tick();
    m_now += kBeyondAnySlowMotion;
    VtTimer::Tick();
    clock->GetScaledDelta();
    clock->StartTimeScale(1.0f, 1.0f, 0.0, 0);
    clock->Resume();
    clock->Reset();
    m_now -= kBeyondAnySlowMotion;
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
    TestProgress::FrameRun();
}

void FrameClock::Frames(int count, double seconds)
{
    for (int i = 0; i < count; ++i)
        Frame(seconds);
}

} // namespace testsupport
