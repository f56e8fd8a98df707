// The infinity battle's wave banner: it slides in with the wave number, holds, asks the
// scene for the wave while it slides out, and darkens the screen for the waves after the first.

#include "engine/graphics/Vtgraphic.h"
#include "game/battle/SceneGame.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"

namespace {

// The sheet animation drawn behind the wave number.
constexpr int kBannerAnimation = 8;
constexpr int kWaveFont = 8;
constexpr double kBannerHeightShare = 0.35;

} // namespace

void InterfaceGame::FillBand(double y, double width, double height, double alpha)
{
    // Push and pop keep the black and the alpha from reaching whatever is drawn next.
    Vtgraphic_State_Push();
    Vtgraphic_Color_Set(0.0, 0.0, 0.0);
    Vtgraphic_Alpha_Set(alpha);
    Vtgraphic_Rect_Fill(0, y, width, height);
    Vtgraphic_State_Pop();
}

void InterfaceGame::ShowWaveBanner(int number)
{
    StartWaveBanner(number);
    SoundManager::GetInstance()->PlaySound(kSoundWave);
}

// Sets up three tweens: A's x is the banner's centre and its y the opening of the wide band, B's x
// and y are the strengths of the thin and the wide band, and C's x is the darkness of the screen.
void InterfaceGame::StartWaveBanner(int number)
{
    const auto w = static_cast<float>(m_screen.width);
    m_bannerA.Start(1.5f * w, 0.0f, w / 2, 0.0f, 0.25f, Tween::kLinear);
    m_bannerB.Start(0.0f, 0.0f, 1.0f, 0.0f, 0.25f, Tween::kLinear);
    // Aims past 1, so the alpha passes 1 after a third of the 0.75 seconds, just as A arrives.
    m_bannerC.Start(0.0f, 0.0f, 3.0f, 0.0f, 0.75f, Tween::kLinear);
    m_bannerState = kWaveEntering;
    m_waveNumber = number;
}

// A sets the pace: while it is active nothing moves on, and each case names the step that has just
// ended and starts the tweens of the next.
void InterfaceGame::StepWaveBanner(bool endWithoutDarkening)
{
    if (m_bannerState == kWaveIdle)
        return;
    m_bannerA.Update();
    m_bannerB.Update();
    m_bannerC.Update();
    if (m_bannerA.IsActive())
        return;
    const float x = m_bannerA.GetX();
    switch (m_bannerState) {
    case kWaveEntering:
        m_bannerA.Start(x, 0.0f, x, 1.0f, 0.2f, Tween::kLinear);
        m_bannerB.Start(1.0f, 0.0f, 1.0f, 1.0f, 0.2f, Tween::kLinear);
        break;
    case kWaveOpening:
        // The y moves by only 0.0001, which makes this tween a one-second hold.
        m_bannerA.Start(x, 1.0f, x, 1.0001f, 1.0f, Tween::kLinear);
        m_bannerB.Start(1.0f, 1.0f, 1.0f, 1.0001f, 1.0f, Tween::kLinear);
        break;
    case kWaveHolding:
        m_bannerA.Start(x, 1.0f, x, 0.0f, 0.2f, Tween::kLinear);
        m_bannerB.Start(1.0f, 1.0f, 1.0f, 0.0f, 0.2f, Tween::kLinear);
        // The fade takes 1.5 seconds and outlasts the 0.45 seconds the banner still needs to close
        // and slide out.
        m_bannerC.Start(m_bannerC.GetX(), 0.0f, 0.0f, 0.0f, 1.5f, Tween::kLinear);
        m_scene->StartNextWave();
        break;
    case kWaveClosing:
        m_bannerA.Start(x, 0.0f, -static_cast<float>(m_screen.width) / 2, 0.0f, 0.25f, Tween::kLinear);
        m_bannerB.Start(1.0f, 0.0f, 0.0f, 0.0f, 0.25f, Tween::kLinear);
        break;
    default:
        // A has left the screen, but the state stays busy until C has faded too, unless the caller
        // waives that.
        if (endWithoutDarkening || !m_bannerC.IsActive())
            m_bannerState = kWaveIdle;
        return;
    }
    // Counts up to the next step, so the state values must stay consecutive in the order of these
    // cases.
    ++m_bannerState;
}

void InterfaceGame::DrawBannerBands(double y0)
{
    const double w = m_screen.width;
    // The band grows from its middle line: at y 0.5 it is 50 high and starts 25 above y0.
    if (m_bannerA.GetY() > 0.0f)
        FillBand(y0 - 50 * m_bannerA.GetY(), w, 100 * m_bannerA.GetY(), 0.4 * m_bannerB.GetY());
    if (m_bannerB.GetX() > 0.0f)
        FillBand(y0 - 15, w, 30, 0.65 * m_bannerB.GetX());
}

void InterfaceGame::DrawWaveBanner()
{
    if (m_bannerState == kWaveIdle)
        return;
    const double w = m_screen.width;
    const double y0 = kBannerHeightShare * m_screen.height;
    // Drawn first, so that the bands and the number lie on top of the darkness.
    if (m_bannerC.GetX() != 0.0f && m_waveNumber > 1)
        FillBand(0, w, m_screen.height, m_bannerC.GetX());
    DrawBannerBands(y0);
    const double x = m_bannerA.GetX();
    m_hudSheet->DrawAnimation(kBannerAnimation, TimeManager::GetInstance()->GetTotalTime(), 0.0, x - 100, y0, 0.0, 0.0,
                              0.0, 1.0, 1.0, 1.0, 0);
    NumberFont::GetInstance()->DrawNumber(kWaveFont, kCentred, static_cast<float>(x + 20), static_cast<float>(y0),
                                          m_waveNumber, NumberFont::kMiddle);
}
