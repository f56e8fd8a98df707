/*
 * Runs a linear fade between 0 and 1 beside the engine's plain on/off indicator. The engine is not
 * given the fade value: Update reads it only to learn when a hide has reached 0, and then turns
 * the indicator off.
 */
#include "game/foundation/ui/ActivityIndicator.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/widgets/VtActivityIndicator.h"
#include "game/foundation/ui/Tween.h"

namespace {

constexpr int kCustomIndicator = 1;
constexpr double kSide = 135;
constexpr float kShowSeconds = 0.1f;
constexpr float kHideSeconds = 0.12f;

} // namespace

ActivityIndicator* ActivityIndicator::GetInstance()
{
    static ActivityIndicator* instance = new ActivityIndicator();
    return instance;
}

ActivityIndicator::ActivityIndicator()
{
    const VtRect screen = VtDevice_GetScreenRect();
    // On a 960 by 640 screen this gives x 480, y 320 and sides of 135.
    m_rect = VtRect::Make(screen.width / 2, screen.height / 2, kSide, kSide);
    VtActivityIndicator::GetInstance()->Rect_Set(m_rect.x, m_rect.y, m_rect.width, m_rect.height);
}

void ActivityIndicator::Show()
{
    VtActivityIndicator::GetInstance()->Active_Set(1, kCustomIndicator);
    m_fade.Start(0, 0, 1, 0, kShowSeconds, Tween::kLinear);
    m_shown = true;
}

void ActivityIndicator::Hide()
{
    m_fade.Start(1, 0, 0, 0, kHideSeconds, Tween::kLinear);
}

void ActivityIndicator::SwitchOff()
{
    // A fresh tween drops any fade still running, so a later Update does not carry it on.
    m_fade = Tween();
    if (m_shown)
        VtActivityIndicator::GetInstance()->Active_Set(0, kCustomIndicator);
    m_shown = false;
}

void ActivityIndicator::Update()
{
    m_fade.Update();
    if (m_shown && static_cast<float>(m_fade.current.x) <= 0.0f) {
        VtActivityIndicator::GetInstance()->Active_Set(0, kCustomIndicator);
        m_shown = false;
    }
}
