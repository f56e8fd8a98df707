/*
 * Builds game time from engine frame steps. Each Tick takes one step, lets a running scale
 * animation set the new scale, multiplies the two and adds the result to the total; while paused,
 * the step goes unscaled to the pause counter instead. One shared instance holds this state, so
 * its readers agree on the time.
 */
#include "game/foundation/ui/TimeManager.h"

#include "engine/platform/input/VtTimer.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

TimeManager* TimeManager::GetInstance()
{
    static TimeManager* instance = new TimeManager();
    return instance;
}

TimeManager::TimeManager()
{
    Reset();
}

void TimeManager::Reset()
{
    m_totalTime = 0.0;
}

// Writing over the object keeps pointers from GetInstance valid, and also clears pause time and
// scale, which Reset leaves alone.
void TimeManager::Restart()
{
    *this = TimeManager();
}

void TimeManager::Tick()
{
    m_frameStep = 0.0;
    if (m_running) {
        m_frameStep = GetScaledDelta();
        m_totalTime += m_frameStep;
    } else {
        m_pausedTime += VtTimer::GetDeltaTime();
    }
}

// Tick already calls this while running; another call in the same frame would advance the
// animation twice.
double TimeManager::GetScaledDelta()
{
    const double step = VtTimer::GetDeltaTime();
    if (m_animating)
        AdvanceAnimation(step);
    return step * m_scale;
}

// Sweeps an angle from 0 to 90 degrees in unscaled time. Halfway from scale 1 to 0.2, kind 0 gives
// about 0.43 and other kinds about 0.77.
void TimeManager::AdvanceAnimation(double step)
{
    m_elapsed += static_cast<float>(step);
    const double angle = m_elapsed * 90.0 / m_duration * kPi / 180.0;
    const double eased = m_easingKind != 0 ? 1.0 - std::cos(angle) : std::sin(angle);
    m_scale = static_cast<float>(m_startScale + (m_targetScale - m_startScale) * eased);
    if (m_elapsed > m_duration)
        FinishAnimation();
}

void TimeManager::FinishAnimation()
{
    m_elapsed = m_duration;
    m_animating = false;
    m_scale = m_targetScale;
}

void TimeManager::Pause()
{
    m_running = false;
    m_pausedTime = 0.0;
}

void TimeManager::Resume()
{
    m_running = true;
    m_pausedTime = 0.0;
}

void TimeManager::StartTimeScale(float startScale, float targetScale, double duration, int easingKind)
{
    if (m_animating || targetScale <= 0.0f || startScale <= 0.0f)
        return;
    const float length = static_cast<float>(duration);
    // A zero, negative or NaN length sets the scale at once, so m_duration is above 0 whenever an
    // animation divides by it.
    if (!(length > 0.0f)) {
        m_scale = targetScale;
        return;
    }
    m_easingKind = easingKind;
    m_elapsed = 0.0f;
    m_duration = length;
    m_startScale = startScale;
    m_targetScale = targetScale;
    m_animating = true;
}

double TimeManager::GetWallClock() const
{
    return VtTimer::GetCurrentTime();
}
