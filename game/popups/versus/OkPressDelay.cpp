/*
 * Turns a button press into a click sound and, 0.12 seconds later, a single true from Update.
 */
#include "game/popups/versus/OkPressDelay.h"

#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"

namespace {

constexpr double kDelaySeconds = 0.12;

} // namespace

bool OkPressDelay::Update(double now)
{
    if (!m_pressed)
        return false;
    // Zero means the delay has not started. A press seen at 10.0 ends at the first update from
    // 10.12 on.
    if (m_okTime <= 0.0) {
        m_okTime = now + kDelaySeconds;
        SoundManager::GetInstance()->PlaySound(kSoundClick);
        return false;
    }
    if (now < m_okTime)
        return false;
    m_pressed = false;
    return true;
}
