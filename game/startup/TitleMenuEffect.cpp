/*
 * Moves a point along a path after a delay: appearing, it flies slightly past the target and
 * settles back; leaving, it returns straight to the start. SetPath comes before Start, and Update
 * then carries out the steps.
 */
#include "game/startup/TitleMenuEffect.h"

#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"

namespace {

constexpr double kOvershoot = 0.1;

} // namespace

void TitleMenuEffect::SetPath(const VtPoint& from, const VtPoint& to)
{
    m_from = from;
    m_to = to;
    m_tween.SetCurrent(from.x, from.y);
}

void TitleMenuEffect::Start(double startTime, bool appearing)
{
    m_startTime = startTime;
    m_pending = true;
    m_settling = true;
    m_appearing = appearing;
}

// Goes a tenth of the horizontal distance too far: from -200 to 300 gives 350. The height is not
// exceeded.
VtPoint TitleMenuEffect::Overshoot() const
{
    return VtPoint::Make(m_to.x + (m_to.x - m_from.x) * kOvershoot, m_to.y);
}

// The settling step waits for the start, so a button does not settle before it has flown.
void TitleMenuEffect::Update()
{
    m_tween.Update();
    if (m_pending) {
        if (TimeManager::GetInstance()->GetTotalTime() < m_startTime)
            return;
        m_pending = false;
        if (m_appearing) {
            const VtPoint over = Overshoot();
            m_tween.Start(m_from.x, m_from.y, over.x, over.y, kRunSeconds, Tween::kLinear);
        } else {
            m_tween.Start(m_to.x, m_to.y, m_from.x, m_from.y, kRunSeconds, Tween::kLinear);
            SoundManager::GetInstance()->PlaySound(kSoundWhoosh);
        }
        return;
    }
    // An appearing point gets its second step here, with the sound. A leaving one played its sound
    // at departure and just finishes.
    if (m_settling && !m_tween.IsActive()) {
        m_settling = false;
        if (!m_appearing)
            return;
        const VtPoint over = Overshoot();
        m_tween.Start(over.x, over.y, m_to.x, m_to.y, kSettleSeconds, Tween::kEaseInOut);
        SoundManager::GetInstance()->PlaySound(kSoundWhoosh);
    }
}
