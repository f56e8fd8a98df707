/*
 * Slides the two halves of a banner together from both sides, then shakes and fades them out. The
 * alpha tween is the clock: when it first ends, Update starts the second phase, and when it ends
 * again the unit dies.
 */
#include "game/units/UnitWaveEffect.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtRand.h"
#include "game/foundation/resources/SpriteDataManager.h"

namespace {

constexpr float kSlideSeconds = 0.75f;
constexpr float kFadeSeconds = 3.5f;
constexpr float kShake = 5.0f;
constexpr int kLinear = 5;
constexpr double kBannerHeight = 0.25;

// +1 or -1, drawn anew for every use.
double RandomSign()
{
    return VtRand_Next() % 2 != 0 ? 1.0 : -1.0;
}

} // namespace

UnitWaveEffect::UnitWaveEffect(Scene* scene, SpriteDataManager* sprite, int kind)
    : UnitBasic(scene, sprite), m_kind(kind)
{
    if (m_kind != 0) {
        SetAlive(false);
        return;
    }
    const float width = static_cast<float>(VtDevice_GetScreenRect().width);
    const float centre = width / 2;
    // The x value places the left symbol and the y value the right one. On a screen 800 wide they
    // start at -1200 and 2000 and meet at 400.
    m_slideTween.Start(centre - 2 * width, centre + 2 * width, centre, centre, kSlideSeconds, kLinear);
    // Alpha starts below zero, so the linear rise reaches 0 only halfway through the slide. The y
    // value marks the phase: it ends at 0 here and at 1 after the fade, which is what Update
    // tests.
    m_alphaTween.Start(-1.0f, 0.0f, 1.0f, 0.0f, kSlideSeconds, kLinear);
}

int UnitWaveEffect::Update()
{
    if (!IsAlive())
        return 0;
    m_slideTween.Update();
    m_alphaTween.Update();
    m_shakeTween.Update();
    if (m_alphaTween.IsActive())
        return 0;
    if (m_alphaTween.GetY() == 0.0f) {
        m_shakeTween.Start(kShake, kShake, 0.0f, 0.0f, kFadeSeconds, kLinear);
        m_alphaTween.Start(1.0f, 0.0f, 0.0f, 1.0f, kFadeSeconds, kLinear);
        return 0;
    }
    SetAlive(false);
    return 0;
}

void UnitWaveEffect::Draw()
{
    if (!IsAlive() || m_kind != 0 || !GetSprite())
        return;
    const double y = VtDevice_GetScreenRect().height * kBannerHeight;
    // The signs are drawn once per frame and shared by both symbols, so the halves jump together;
    // the offset shrinks from 5 to 0 during the fade.
    const double dx = m_shakeTween.GetX() * RandomSign();
    const double dy = m_shakeTween.GetY() * RandomSign();
    const double alpha = m_alphaTween.GetX();
    GetSprite()->DrawSymbol(kLeftSymbol, m_slideTween.GetX() + dx, y + dy, 0.0, 0.0, 0.0, alpha,
                            SpriteDataManager::kFlipNone);
    GetSprite()->DrawSymbol(kRightSymbol, m_slideTween.GetY() + dx, y + dy, 0.0, 0.0, 0.0, alpha,
                            SpriteDataManager::kFlipNone);
}
